/*
 * Checks whether a White win that is about to reach a parent could rest on a position that comes
 * back onto the parent's own line. acceptPropagation first folds the piece counts of the winning
 * children into the parent's tag and the loop tables. When the parent or a child is a twin, it
 * starts checkGraphHistory, which walks the stored winning children with a visited set and a depth
 * bound. For each position visited, resendWithCycleCheck either finds a line key in a stored
 * record or resends the record's job with a cycle check. The reduce_ flag and the piece-count
 * tests only decide which counters go up.
 */
#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "db/GoLoopTables.h"
#include "joblevel/LoopRecords.h"
#include "joblevel/PieceCounts.h"
#include "joblevel/QorHandler.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "joblevel/framework/TreeLinks.h"

#include <algorithm>

namespace job_level {

using framework::BfsTag;

namespace {

// Whether text holds key as a whole decimal number (not as part of a longer one).
bool holdsKey(const std::string& text, std::uint64_t key)
{
    const std::string digits = formatUnsigned(key);
    // Every occurrence is tried, because an earlier match may be part of a longer number. For key
    // 12 in "112;12;", the match at 1 follows a digit, and the one at 4 stands alone, so the
    // result is true.
    for (std::size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + 1)) {
        const bool before = at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9';
        const std::size_t end = at + digits.size();
        const bool after = end < text.size() && text[end] >= '0' && text[end] <= '9';
        if (!before && !after)
            return true;
    }
    return false;
}

} // namespace

std::string QorHandler::pieceCountRecord(BaseNode* node)
{
    board_.setPosition(node);
    int black = 0;
    int white = 0;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const int stone = board_.stoneAt(x, y);
            black += stone == GoBoard::kBlackStone ? 1 : 0;
            white += stone == GoBoard::kWhiteStone ? 1 : 0;
        }
    }
    // Colour 0 is passed as Black having moved, which subtracts 1 from D.
    return job_level::pieceCountRecord(black, white, framework::moveColour(node) == 0);
}

bool QorHandler::acceptPropagation(BaseNode* parent, BaseNode*)
{
    const std::uint64_t key = algorithm_->key(parent);
    // Only White wins are checked for graph-history problems.
    if (algorithm_->handler().winValue(key) != 2)
        return true;
    framework::BfsNodes& nodes = algorithm_->nodes();
    const framework::BfsNodes::Info* info = nodes.find(parent);
    if (!info)
        return true;
    GoLoopTables tables = loopTables();
    BfsTag tag = nodes.tag(parent);
    bool twin = info->key != info->baseKey;
    // Only winning children that exist below parent in the editor tree add their counts and their
    // twin flag. Each child adds the counts stored in its tag and its own position's record.
    for (std::uint64_t winning : tables.whiteWinningChildren(key)) {
        MoveNode* child = nodes.childWithKey(parent, winning);
        if (!child)
            continue;
        const BfsTag childTag = nodes.tag(child);
        tag.values[BfsTag::kPieceCounts] = pieceCountSet(mergePieceCounts(tag.values[BfsTag::kPieceCounts],
            mergePieceCounts(childTag.values[BfsTag::kPieceCounts], pieceCountRecord(child))));
        twin = twin || childTag.values[BfsTag::kTwin] == "Y";
    }
    // The merged counts go to the tables before the twin test, so they are stored for non-twins
    // too.
    tables.setPieceCounts(key, tag.values[BfsTag::kPremisePieceCounts], tag.values[BfsTag::kPieceCounts]);
    tag.values[BfsTag::kTwin] = twin ? "Y" : "N";
    if (twin) {
        ++counters_.internalWinTwinNodes;
        // Premises that are already set are kept; otherwise the parent's own record becomes them.
        if (tag.values[BfsTag::kPremisePieceCounts].empty())
            tag.values[BfsTag::kPremisePieceCounts] = pieceCountRecord(parent);
    }
    nodes.store(parent, tag);
    if (twin && checkGraphHistory(parent, key, true)) {
        // The win is taken back to the undecided value 0 and the propagation is refused.
        algorithm_->handler().setWinValue(key, 0);
        return false;
    }
    ++counters_.totalInternalWinNodes;
    return true;
}

bool QorHandler::checkGraphHistory(BaseNode* node, std::uint64_t key, bool topLevel)
{
    // Only a top-level call resets the visited set, so nested calls share it across the whole
    // walk.
    if (topLevel)
        checked_.clear();
    return checkGraphHistory(node, key, topLevel, 0);
}

bool QorHandler::checkGraphHistory(BaseNode* node, std::uint64_t key, bool topLevel, int depth)
{
    if (!topLevel) {
        const std::vector<std::uint64_t> line = lineKeys(node);
        // The top-level node's own key is always on its line, so this test is skipped at the top.
        if (std::find(line.begin(), line.end(), key) != line.end()) {
            // The winning line returns to the node's own line.
            ++counters_.nodesBySimulation;
            reportCycle(node);
            return true;
        }
    }
    // The winning children of positions can lead back to positions already
    // looked at (the stored tree is a graph): each is looked through once,
    // and the walk stops at a depth bound.
    if (!checked_.insert(key).second)
        return false;
    // The check starts at depth 0, so it stops below the 65th level.
    if (depth > kMaxGraphHistoryDepth) {
        debugConsole() << "Graph-history check: stopped below " << formatUnsigned(key) << ", deeper than "
                       << kMaxGraphHistoryDepth << " positions.\r\n";
        return false;
    }
    GoLoopTables tables = loopTables();
    const bool reduceBefore = reduce_;
    const std::string premises = algorithm_->nodes().tag(node).values[BfsTag::kPremisePieceCounts];
    const bool possible = dspcHolds(tables.diffAndRangePieceCounts(key), premises);
    ++(topLevel ? counters_.simulationCalls : counters_.nodesBySimulation);
    if (!possible) {
        ++(topLevel ? counters_.simulationCallsReducedByDspc : counters_.simulationNodesReducedByDspc);
        // The flag stays set for the whole subtree below and is restored on the way out.
        reduce_ = true;
    }
    bool found = resendWithCycleCheck(node, key);
    for (std::uint64_t child : tables.whiteWinningChildren(key, true))
        found = checkGraphHistory(node, child, false, depth + 1) || found;
    reduce_ = reduceBefore;
    return found;
}

bool QorHandler::resendWithCycleCheck(BaseNode* node, std::uint64_t key)
{
    const std::vector<std::uint64_t> line = lineKeys(node);
    const std::string premises = algorithm_->nodes().tag(node).values[BfsTag::kPremisePieceCounts];
    bool resent = false;
    for (const GraphHistoryRecord& record : parseGraphHistoryRecords(loopTables().graphHistoryText(key))) {
        ++counters_.resendJobs;
        // A reduced record only raises counters; it is still tested and can still be resent.
        const bool reduced = reduce_ || !dspcHolds(record.premises, premises);
        if (reduced)
            ++counters_.resendReducedByDspc;
        // When SPC_BEGIN holds, no job is sent. The record's rest text decides the matter: any
        // line key found in it as a whole number is a cycle.
        if (spcBeginHolds(record.premises, premises)) {
            ++counters_.resendReducedBySpcBegin;
            if (reduced)
                ++counters_.resendReducedByBoth;
            if (std::any_of(
                    line.begin(), line.end(), [&](std::uint64_t k) { return holdsKey(record.rest, k); })) {
                reportCycle(node);
                return true;
            }
            continue;
        }
        if (!isEngineJobArgument(record.argument)) {
            debugConsole() << "Graph-history record of " << formatUnsigned(key)
                           << ": its job argument is not an engine job; nothing is sent.\r\n";
            continue;
        }
        std::string argument = record.argument + ":DO_CHECK_CYCLE=";
        // For a line of keys {5, 9}, the argument ends with ":DO_CHECK_CYCLE=5,9".
        for (std::size_t i = 0; i < line.size(); ++i)
            argument += (i ? "," : "") + formatUnsigned(line[i]);
        setResendArgument(node, argument);
        node->comment += "\n\nReSend Job: ";
        // When dispatch fails, the resend argument stays stored for the node, and the open-job
        // count is not raised.
        if (!algorithm_->dispatchAt(node))
            continue;
        framework::BfsNodes& nodes = algorithm_->nodes();
        nodes.setValue(node, BfsTag::kOpenLocalJobs,
            formatInt(nodes.tag(node).number(BfsTag::kOpenLocalJobs).value_or(0) + 1));
        resent = true;
    }
    return resent;
}

std::vector<std::uint64_t> QorHandler::lineKeys(BaseNode* node)
{
    GoLoopTables tables = loopTables();
    std::vector<std::uint64_t> keys {algorithm_->key(node)};
    // A loop depth of d gives at most d keys. Depth 0 or 1 gives only the node's own key, and a
    // missing first parent ends the line early.
    const int depth = tables.loopDepth(keys.front());
    for (int i = 1; i < depth; ++i) {
        const std::optional<std::uint64_t> parent = tables.firstParent(keys.back());
        if (!parent)
            break;
        keys.push_back(*parent);
    }
    return keys;
}

void QorHandler::reportCycle(BaseNode* node)
{
    // The counter goes up before the report, so the first cycle is numbered 1.
    ++counters_.localSearchWithCycle;
    appendToRunLog("Cycle in local search, number " + formatUnsigned(counters_.localSearchWithCycle)
        + "\nHashkey: " + formatUnsigned(algorithm_->key(node)) + "\nComment: " + node->comment.str()
        + "\n=================================== end ===================================");
    algorithm_->saveSnapshot("GHI_problem_Happen.sgf");
}

} // namespace job_level
