/*
 * Writes the end-of-run report and loads stored moves into the editor tree. writeReports reads the
 * root move's count, walks the tree twice to count nodes, appends the run counters and adds the
 * text to a log file named by the settings. loadChildren adds missing child nodes from the moves
 * and positions tables. loadSubtree repeats loadChildren breadth-first below a node, expanding
 * each position key once.
 */
#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/SqlTemplate.h"
#include "joblevel/QorHandler.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "joblevel/framework/MoveValue.h"
#include "joblevel/framework/TreeLinks.h"

#include <deque>
#include <fstream>
#include <set>

namespace job_level {

using framework::BfsTag;

namespace {

// Accepts only up to 128 letters, digits and "_", "-", "$", "." with no leading dot, so the name
// cannot hold a path separator.
bool isPlainFileName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == '$' || c == '.';
        if (!allowed)
            return false;
    }
    return true;
}

struct TreeCounts {
    std::uint64_t size = 0;
    std::uint64_t twins = 0;
    std::uint64_t duplicates = 0;
};

} // namespace

std::filesystem::path QorHandler::runLogPath() const
{
    if (!isPlainFileName(settings_.runLogName))
        return {};
    return settings_.logFolder / (settings_.runLogName + "_Log.txt");
}

// An empty path means nothing is written. A failure to create the folder is ignored. Binary append
// keeps line ends as given.
void QorHandler::appendToRunLog(const std::string& text)
{
    const std::filesystem::path path = runLogPath();
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

void QorHandler::onFinalize(BaseNode* root)
{
    writeReports(root);
}

void QorHandler::writeReports(BaseNode* root)
{
    framework::BfsHandler& handler = algorithm_->handler();
    DatabaseAdaptor& target = adaptor();
    const std::uint64_t key = algorithm_->key(root);
    int moveCount = 0;
    // The count of the move from the root's parent to the root; it stays 0 when the query fails or
    // finds no row, and the result is freed either way.
    if (target.query(fillStatement("SELECT\tMoveCount FROM %s WHERE FromHashkey = %s AND ToHashkey = %s; ",
            {target.movesTable(), target.keyLiteral(algorithm_->key(framework::positionParent(root))),
                target.keyLiteral(key)}))
            == 0
        && target.fetchRow())
        moveCount = target.getInt(0);
    target.freeResult();

    // The editor tree below the root: all of it, and the part that is
    // proven for White (a walk that stops at every other node).
    auto count = [&](bool solutionOnly) {
        TreeCounts counts;
        std::vector<BaseNode*> stack {root};
        while (!stack.empty()) {
            BaseNode* node = stack.back();
            stack.pop_back();
            const framework::BfsNodes::Info* info = algorithm_->nodes().find(node);
            // An unknown node is dropped with its subtree; the solution walk also prunes at every
            // node whose position is not a White win (2).
            if (!info || (solutionOnly && handler.winValue(info->key) != 2))
                continue;
            ++counts.size;
            if (algorithm_->nodes().tag(node).values[BfsTag::kTwin] == "Y") {
                ++counts.twins;
                // A twin whose key differs from its base key is a loop copy.
                if (info->key != info->baseKey)
                    ++counts.duplicates;
            }
            for (MoveNode* child : framework::childPositions(node))
                stack.push_back(child);
        }
        return counts;
    };
    auto lines = [](const TreeCounts& counts) {
        return "\n    Tree size: " + formatUnsigned(counts.size) + "\n    Twin node: "
            + formatUnsigned(counts.twins) + "\n    Duplicated node: " + formatUnsigned(counts.duplicates);
    };
    const std::string comment = root->comment.str();
    // Everything in the root's comment from "Total running time" to its end is copied into the
    // report.
    const std::size_t runningTime = comment.find("Total running time");
    std::string report = "\n\n\nMove count: " + formatInt(moveCount)
        + "\nSolution Trees: " + lines(count(true)) + "\nUCT Trees: " + lines(count(false)) + "\n "
        + (runningTime == std::string::npos ? std::string() : comment.substr(runningTime));
    const Counters& c = counters_;
    report += "\n=================================== begin ===================================\n";
    report += "Total Internal Win Node: " + formatUnsigned(c.totalInternalWinNodes);
    report += "\nInternal win twin nodes: " + formatUnsigned(c.internalWinTwinNodes);
    report += "\nSimulation Calls: " + formatUnsigned(c.simulationCalls);
    report += "\nLocalSearchWithCycle: " + formatUnsigned(c.localSearchWithCycle);
    report += "\nReSendJobs: " + formatUnsigned(c.resendJobs);
    report += "\nNodes By Simulation: " + formatUnsigned(c.nodesBySimulation);
    report += "\nReduce Simulation Call by DSPC: " + formatUnsigned(c.simulationCallsReducedByDspc);
    report += "\nReduce Simulation Node by DSPC: " + formatUnsigned(c.simulationNodesReducedByDspc);
    report += "\nReduce Resend job by DSPC:      " + formatUnsigned(c.resendReducedByDspc);
    report += "\nReduce Resend job by SPC_BEGIN: " + formatUnsigned(c.resendReducedBySpcBegin);
    report += "\nReduce Resend job by SPC_BEGIN and DSPC: " + formatUnsigned(c.resendReducedByBoth);
    report += "\nTotal Leaf Win Node: " + formatUnsigned(c.totalLeafWinNodes);
    report += "\n===================================  end  ===================================\n";
    appendToRunLog(report);
}

// Fetches the stored moves from node, best first by win value, then by move count, then by key.
// Existing children are matched by key. New ones are built only when the decoded move leads to the
// stored key or to a loop copy of it; other rows are skipped.
void QorHandler::loadChildren(BaseNode* node, bool winningOnly)
{
    framework::BfsNodes& nodes = algorithm_->nodes();
    const std::uint64_t key = nodes.key(node);
    algorithm_->handler().faultInChildren(key);
    DatabaseAdaptor& target = adaptor();
    const std::string& moves = target.movesTable();
    const std::string& positions = target.positionsTable();
    struct Row {
        std::uint64_t key;
        int moveValue;
        int moveCount;
        int winValue;
    };
    std::vector<Row> rows;
    if (target.query(fillStatement(
            "SELECT ToHashkey, MoveValue, MoveCount, WinValue, GoPositions.LoopDepth FROM %s, "
            "%s, GoPositions WHERE FromHashkey = %s AND ToHashkey = %s.Hashkey AND %s.Hashkey = "
            "GoPositions.Hashkey ORDER BY WinValue DESC, MoveCount DESC, ToHashkey ASC;",
            {moves, positions, target.keyLiteral(key), positions, positions}))
        == 0) {
        while (target.fetchRow())
            rows.push_back(Row {target.getUInt64(0), target.getInt(1), target.getInt(2), target.getInt(3)});
    }
    target.freeResult();
    // White to move (colour 1) wins with 2, Black with 1.
    const int winForMover = framework::colourToMove(node) == 1 ? 2 : 1;
    for (const Row& row : rows) {
        MoveNode* child = nodes.childWithKey(node, row.key);
        if (!child) {
            std::optional<KeyMove> move = framework::move_value::decode(row.moveValue);
            const std::optional<std::uint64_t> baseKey
                = move ? storedChildBaseKey(node, *move, row.key) : std::nullopt;
            if (!baseKey)
                continue;
            child = framework::appendMove(node, framework::colourToMove(node), move->stones[0]);
            child->comment += "Create node from database.\r\nHashkey: " + formatUnsigned(row.key) + "\r\n";
            if (*baseKey != row.key)
                child->comment += "Loop hashkey: " + formatUnsigned(row.key) + "\r\n";
            BfsTag tag;
            tag.setUnsigned(BfsTag::kKey, row.key);
            tag.setUnsigned(BfsTag::kBaseKey, *baseKey);
            nodes.store(child, tag);
        }
        nodes.setValue(child, BfsTag::kMoveCount, formatInt(row.moveCount));
        // With winningOnly, loading stops after the first row that wins for the mover. For White
        // the 2s come first, so only the first one is loaded; for Black every White win is loaded
        // before the first 1.
        if (winningOnly && row.winValue == winForMover)
            return;
    }
}

// A node unknown to the index is prepared and registered first; if preparation fails nothing
// loads.
void QorHandler::loadSubtree(BaseNode* node, bool winningOnly)
{
    framework::BfsNodes& nodes = algorithm_->nodes();
    if (!nodes.find(node)) {
        if (!prepareNode(node))
            return;
        registerNode(node);
    }
    std::set<std::uint64_t> visited {nodes.key(node)};
    std::deque<BaseNode*> queue {node};
    while (!queue.empty()) {
        BaseNode* current = queue.front();
        queue.pop_front();
        loadChildren(current, winningOnly);
        for (MoveNode* child : framework::childPositions(current)) {
            const framework::BfsNodes::Info* info = nodes.find(child);
            // Children that are unknown, have a move count of 1 or less, or repeat a visited key
            // are not expanded, so a transposition is loaded only once.
            if (!info || nodes.tag(child).number(BfsTag::kMoveCount).value_or(0) <= 1
                || !visited.insert(info->key).second)
                continue;
            queue.push_back(child);
        }
    }
}

} // namespace job_level
