/*
 * Implements the Go side of job-level search on the 7 x 7 board. It holds the checks that a record
 * is searchable, the keys and candidate moves of positions, and child creation in the editor tree.
 * It writes GoPositions rows and builds the engine's job argument from the path, the stored
 * children and the active-point bitmap. A resend argument set by the graph-history checks replaces
 * the usual argument at the node's next build, but only while the node's tag still carries it. The
 * first stored result creates the run log file.
 */
#include "joblevel/QorHandler.h"

#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/JobLevelStorage.h"
#include "db/SqlTemplate.h"
#include "joblevel/QorParser.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "joblevel/framework/MoveValue.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"

#include <fstream>

namespace job_level {

using framework::BfsTag;
using framework::CommonBfsModules;

namespace {

const char* colourLetter(int colour)
{
    // Colour 1 gives "W"; every other value gives "B".
    return colour == 1 ? "W" : "B";
}

// "[XY]" for a point of the job texts, "[@@]" for the pass.
std::string pointText(BoardPoint point)
{
    if (point.isPass())
        return "[@@]";
    // Columns and rows become letters from "A", so (2, 3) is written "[CD]".
    return std::string("[") + static_cast<char>('A' + point.x) + static_cast<char>('A' + point.y) + "]";
}

} // namespace

QorHandler::QorHandler(Settings settings)
    : settings_(std::move(settings))
{
}

std::string QorHandler::unsupportedRecord(const BaseNode* node)
{
    const BaseNode* top = node;
    // The board size is read from the root of the record, reached by following the up links.
    while (top && top->up)
        top = top->up;
    if (!top)
        return "there is no record";
    std::vector<std::string> size = readTagValues(top, "SZ");
    if (size.empty() || size.front() != "7")
        return "the engine plays on a 7 x 7 board only (the record's SZ is "
            + (size.empty() ? std::string("missing, which means 19") : size.front()) + ")";
    // Setup stones and off-board moves are looked for only on node's own line up to the root.
    for (const BaseNode* n = node; n; n = n->up) {
        for (const char* setup : {"AB", "AW", "AE"}) {
            if (!readTagValues(n, setup).empty())
                return std::string("the record has setup stones (") + setup
                    + "), which the job's PATH cannot carry";
        }
        if (n->isMove()) {
            const auto* move = static_cast<const MoveNode*>(n);
            if (move->hasStone && !move->isPass()
                && (move->x < 0 || move->y < 0 || move->x >= kBoardSize || move->y >= kBoardSize))
                return "move " + formatInt(move->moveNumber) + " is off the 7 x 7 board";
        }
    }
    return {};
}

DatabaseAdaptor& QorHandler::adaptor() const
{
    return algorithm_->handler().adaptor();
}

int QorHandler::symmetryOf(BaseNode* node)
{
    const framework::BfsNodes::Info* info = algorithm_->nodes().find(node);
    return info ? info->symmetry : 0;
}

std::optional<std::uint64_t> QorHandler::keyOfNode(BaseNode* node)
{
    const KeyRecord record = keys_.keyOfNode(node, 0);
    // A key of 0 is taken as no key, except at the root, where 0 is returned as the key.
    if (record.key == 0 && !node->isRoot())
        return std::nullopt;
    return record.key;
}

bool QorHandler::prepareNode(BaseNode* node)
{
    return GameHandler::prepareNode(node);
}

std::optional<std::uint64_t> QorHandler::childKey(BaseNode* node, const KeyMove& move)
{
    const KeyRecord record = keys_.keyOfChild(node, move, 0);
    if (record.key == 0)
        return std::nullopt;
    return record.key;
}

std::vector<KeyMove> QorHandler::candidateMoves(BaseNode*)
{
    std::vector<KeyMove> moves;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            KeyMove move;
            move.stones[0] = {x, y};
            moves.push_back(move);
        }
    }
    // The 49 board points are followed by one default KeyMove, giving 50 candidates.
    moves.push_back(KeyMove {});
    return moves;
}

int QorHandler::moveValueOf(const BaseNode* node) const
{
    if (!node || !node->isMove())
        return framework::move_value::kPass;
    const auto* move = static_cast<const MoveNode*>(node);
    KeyMove key;
    key.stones[0] = move->isPass() ? kPassPoint : BoardPoint {move->x, move->y};
    // Both a node that is not a move and a move that cannot be encoded give kPass.
    return framework::move_value::encode(key).value_or(framework::move_value::kPass);
}

std::string QorHandler::recordText(BranchNode* root) const
{
    return writeSgf(root, GoSgfSerializer());
}

std::unique_ptr<framework::GameParser> QorHandler::makeParser()
{
    return std::make_unique<QorParser>(board_);
}

MoveNode* QorHandler::createChild(BaseNode* node, const framework::GameParser& parser)
{
    const BoardPoint point = parser.bestMove().stones[0];
    // A search beside another on the same record (the single-thread probe
    // beside its parallel run) meets the other's nodes: the move is not
    // made twice.
    for (MoveNode* child : framework::childPositions(node)) {
        // Matching uses colour and point, so a child made by the other search is returned instead
        // of a second copy.
        if (child->color == parser.moveColour() && child->x == point.x && child->y == point.y)
            return child;
    }
    return framework::appendMove(node, parser.moveColour(), point);
}

void QorHandler::registerNode(BaseNode* node)
{
    // Nodes without a BFS entry get no row.
    if (const framework::BfsNodes::Info* info = algorithm_->nodes().find(node))
        insertGoPosition(node, info->key, info->baseKey, 0);
}

bool QorHandler::insertGoPosition(BaseNode* node, std::uint64_t key, std::uint64_t baseKey, int loopDepth)
{
    DatabaseAdaptor& target = adaptor();
    const std::string full = formatUnsigned(go_bitmap::kFull);
    const int code = target.executeBound("INSERT INTO GoPositions VALUES(?, ?, ?, '', ?, ?, ?, '', '', '');",
        {SqlValue::key(key), SqlValue::key(baseKey), SqlValue::integer(loopDepth), SqlValue::number(full),
            SqlValue::integer(0), SqlValue::number(full)});
    // A duplicate key means the row already exists, which counts as success. Any other failure
    // marks the node's comment and saves a snapshot.
    if (code == 0 || target.isDuplicateKey(code))
        return true;
    node->comment += "InsertGoPositionError\r\n";
    algorithm_->saveSnapshot("InsertGoPositionError.sgf");
    return false;
}

int QorHandler::expansionLimit(BaseNode* node) const
{
    const int number = framework::moveNumber(node);
    // The limit is 20 up to move 7, then falls by one per move (move 10 gives 17) to 12 at move
    // 15, and stays 12 after that.
    if (number <= 7)
        return 20;
    if (number <= 15)
        return 27 - number;
    return 12;
}

void QorHandler::setResendArgument(BaseNode* node, std::string argument)
{
    algorithm_->nodes().setValue(node, BfsTag::kResendArgument, argument);
    // The tag entry and the map entry must both be set; buildJobArgument sends the stored text
    // only while the tag entry is not empty.
    resendArguments_[node] = std::move(argument);
}

std::string QorHandler::buildJobArgument(BaseNode* node)
{
    if (auto resend = resendArguments_.find(node); resend != resendArguments_.end()) {
        std::string argument = std::move(resend->second);
        resendArguments_.erase(resend);
        // The node's tag says whether the argument is still its own: a node
        // deleted before its resend went out can leave its memory to a new
        // node, which must be sent its own job.
        framework::BfsNodes& nodes = algorithm_->nodes();
        // Taking the argument clears the tag, so a resend goes out once; an argument without its
        // tag entry is dropped.
        if (!nodes.tag(node).values[BfsTag::kResendArgument].empty()) {
            nodes.setValue(node, BfsTag::kResendArgument, "");
            return argument;
        }
    }
    std::string path;
    GoSgfSerializer(GoSgfSerializer::PointLetters::Engine).writePathTo(path, node);
    const std::uint64_t key = algorithm_->key(node);
    DatabaseAdaptor& target = adaptor();
    // The position's children are faulted in before the moves table is queried for them.
    algorithm_->handler().faultInChildren(key);
    // The IGNORE list starts with the letter of the colour to move, followed by the points of
    // children already stored.
    std::string ignore = colourLetter(framework::colourToMove(node));
    if (target.queryBound(
            fillStatement("SELECT ToHashkey, MoveValue FROM %s WHERE FromHashkey = ? ORDER BY MoveValue "
                          "ASC, ToHashkey ASC;",
                {target.movesTable()}),
            {SqlValue::key(key)})
        == 0) {
        while (target.fetchRow()) {
            if (std::optional<KeyMove> move = framework::move_value::decode(target.getInt(1)))
                ignore += pointText(move->stones[0]);
        }
    }
    target.freeResult();
    // Points outside the active bitmap, turned by the node's symmetry, are ignored too, and so is
    // the pass when it is not active. A position without a row adds nothing here.
    if (std::optional<GoBitmap> active = readBitmap("ActiveBitMap", key)) {
        const GoBitmap shown = go_bitmap::transform(*active, symmetryOf(node));
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                if (!go_bitmap::contains(shown, {x, y}))
                    ignore += pointText({x, y});
            }
        }
        if (!go_bitmap::contains(shown, kPassPoint))
            ignore += pointText(kPassPoint);
    }
    std::string argument = "-mode jlmcts -conf_str PATH=" + path;
    // The colour letter alone is one character and each point adds four, so IGNORE is written only
    // when at least one point is listed.
    if (ignore.size() >= 4)
        argument += ":IGNORE=" + ignore;
    return argument + ":SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=" + formatInt(settings_.simulations)
        + ":BOARD_SIZE=7:DO_MCTS_SOLVER=true:KOMI=48.5";
}

std::optional<GoBitmap> QorHandler::readBitmap(const std::string& column, std::uint64_t key)
{
    DatabaseAdaptor& target = adaptor();
    std::optional<GoBitmap> bitmap;
    if (target.queryBound(
            fillStatement("SELECT %s FROM GoPositions WHERE Hashkey = ?;", {column}), {SqlValue::key(key)})
            == 0
        && target.fetchRow())
        bitmap = parseBitmap(target.getString(0));
    // The result is freed whether or not the query or the fetch succeeded.
    target.freeResult();
    return bitmap;
}

void QorHandler::onResultStored(std::int32_t jobId)
{
    lastJobId_ = jobId;
    if (runLogCreated_)
        return;
    // The log file is made once per handler, at the first stored result; later results only record
    // the job id.
    runLogCreated_ = true;
    const std::filesystem::path path = runLogPath();
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Opening with trunc empties any log left by an earlier run. A directory that cannot be
    // created is ignored, and the open then simply fails.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
}

} // namespace job_level
