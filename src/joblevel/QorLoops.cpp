/*
 * Keeps a Go search tree free of repeated positions by giving each visit to a position inside a
 * loop its own copy, keyed by a loop depth. recordLoops writes the loops the engine reports into
 * per-position lists of keys, and may first move the child to a deeper copy through
 * deepenLoopChild. checkRepetition and onTransposition find where the line of play meets an
 * earlier position with the same base key or a recorded loop key. They pass that stretch to
 * unrollSegment, which hangs a chain of copies below its first node and mirrors them in the
 * tables. storedChildBaseKey matches rows stored under copy keys back to their moves.
 */
#include "base/Numbers.h"
#include "db/DBHashTable.h"
#include "db/GoLoopTables.h"
#include "db/JobLevelStorage.h"
#include "joblevel/LoopRecords.h"
#include "joblevel/QorHandler.h"
#include "joblevel/QorResult.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "joblevel/framework/TreeLinks.h"

#include <algorithm>

namespace job_level {

using framework::BfsTag;
using framework::positionParent;

namespace {

// Null nodes, non-move nodes and pass moves all give kPassPoint, so a loop that starts with a pass
// matches a child that is not a move.
BoardPoint pointOf(const BaseNode* node)
{
    if (!node || !node->isMove())
        return kPassPoint;
    const auto* move = static_cast<const MoveNode*>(node);
    return move->isPass() ? kPassPoint : BoardPoint {move->x, move->y};
}

KeyMove keyMoveOf(BoardPoint point)
{
    KeyMove move;
    move.stones[0] = point;
    return move;
}

} // namespace

GoLoopTables QorHandler::loopTables() const
{
    return GoLoopTables(adaptor(), algorithm_->handler().storage().fields());
}

std::vector<std::uint64_t> QorHandler::readLoopList(BaseNode* node)
{
    return parseLoopList(loopTables().loopListText(algorithm_->key(node)));
}

// Loops are stored against the child's position parent, or against the child when the plan says
// so; with no parent nothing is recorded. For each loop, planLoopRecord chooses which prefixes of
// its points name positions, whether the child is deepened first, and whether the target's base
// key joins the list.
void QorHandler::recordLoops(BaseNode* child, const QorResult& result)
{
    BaseNode* node = positionParent(child);
    if (!node)
        return;
    framework::BfsNodes& nodes = algorithm_->nodes();
    GoLoopTables tables = loopTables();
    // A second deepening would reopen the copy that holds the result.
    bool deepened = false;
    for (const QorLoop& loop : result.loops) {
        const int points = static_cast<int>(loop.points.size());
        // The size test keeps front() off an empty loop.
        const bool fromChild = points > 0 && loop.points.front() == pointOf(child);
        const std::optional<LoopRecordPlan> plan
            = planLoopRecord(points, loop.depth, result.childValue, fromChild);
        if (!plan)
            continue;
        // Deepening happens at most once per call, however many plans ask for it.
        if (plan->deepenChild && !deepened) {
            deepenLoopChild(child);
            deepened = true;
        }
        std::vector<std::uint64_t> reported;
        std::vector<KeyMove> moves;
        // moves grows by one loop point per step, and only prefixes from firstPrefix to lastPrefix
        // become keys from node. With points A, B, C, firstPrefix 2 and lastPrefix 3, [A] is
        // skipped and the positions after [A, B] and [A, B, C] are reported.
        for (int k = 1; k <= plan->lastPrefix; ++k) {
            moves.push_back(keyMoveOf(loop.points[static_cast<std::size_t>(k - 1)]));
            if (k < plan->firstPrefix)
                continue;
            // Key 0 (a point that could not take a stone, or the empty board)
            // names no position of the loop.
            if (const std::uint64_t key = keys_.keyAfterMoves(node, moves, 0).key; key != 0)
                reported.push_back(key);
        }
        BaseNode* target = plan->childIsTarget ? child : node;
        const framework::BfsNodes::Info* info = nodes.find(target);
        if (!info)
            continue;
        // The list is read again for each loop, so keys written for an earlier loop in this call
        // survive the merge.
        const std::vector<std::uint64_t> list = mergeLoopList(
            readLoopList(target), reported, plan->addBaseKey ? std::optional(info->baseKey) : std::nullopt);
        tables.setLoopListText(info->key, writeLoopList(list));
    }
}

// An unknown parent or child leaves everything unchanged.
void QorHandler::deepenLoopChild(BaseNode* child)
{
    BaseNode* parent = positionParent(child);
    framework::BfsNodes& nodes = algorithm_->nodes();
    const framework::BfsNodes::Info* info = nodes.find(child);
    if (!parent || !info)
        return;
    const std::uint64_t parentKey = algorithm_->key(parent);
    const std::uint64_t key = info->key;
    const std::uint64_t baseKey = info->baseKey;
    GoLoopTables tables = loopTables();
    // A parent with no depth counts as depth 1, and that 1 is written back; the copy's key is then
    // taken at depth 2.
    int depth = tables.loopDepth(parentKey);
    if (depth == 0)
        depth = 1;
    tables.setLoopDepth(parentKey, depth);
    const KeyRecord copy = keys_.keyOfNode(child, depth + 1);
    BfsTag tag = nodes.tag(child);
    tag.setUnsigned(BfsTag::kKey, copy.key);
    tag.setNumber(BfsTag::kSymmetry, copy.symmetry);
    nodes.store(child, tag);
    // The move from the parent now leads to the copy, which carries the
    // values stored for the child; the old row is open again with one
    // parent less.
    tables.copyPosition(copy.key, key);
    tables.reopenPosition(key);
    insertGoPosition(child, copy.key, baseKey, depth + 1);
    tables.redirectMove(parentKey, key, copy.key);
    child->comment += "Loop hashkey: " + formatUnsigned(copy.key) + "\r\n";
}

// Node i of the segment should sit at loop depth firstDepth + i. Nodes already at that depth, and
// the first node, are kept. Every other node is replaced by a copy below the chain's last node,
// reusing a child that already has the copy key. An unregistered node ends the walk and returns a
// chain shorter than the segment.
std::vector<BaseNode*> QorHandler::unrollSegment(const std::vector<BaseNode*>& segment)
{
    std::vector<BaseNode*> chain;
    if (segment.empty())
        return chain;
    framework::BfsNodes& nodes = algorithm_->nodes();
    framework::BfsHandler& handler = algorithm_->handler();
    GoLoopTables tables = loopTables();
    // A stored 0 counts as 1, so a three-node segment expects depths 1, 2 and 3.
    int firstDepth = tables.loopDepth(algorithm_->key(segment.front()));
    if (firstDepth == 0)
        firstDepth = 1;
    bool inserted = false;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        BaseNode* node = segment[i];
        const framework::BfsNodes::Info* info = nodes.find(node);
        if (!info)
            return chain;
        const std::uint64_t key = info->key;
        const std::uint64_t baseKey = info->baseKey;
        const int depth = firstDepth + static_cast<int>(i);
        if (tables.loopDepth(key) == depth) {
            chain.push_back(node);
            continue;
        }
        tables.setLoopDepth(baseKey, 1);
        if (i == 0) {
            chain.push_back(node);
            continue;
        }
        BaseNode* above = chain.back();
        const KeyRecord copyKey = keys_.keyOfNode(node, depth);
        MoveNode* copy = nodes.childWithKey(above, copyKey.key);
        if (!copy) {
            copy = framework::appendMove(above, framework::moveColour(node), pointOf(node));
            BfsTag tag;
            tag.setUnsigned(BfsTag::kKey, copyKey.key);
            tag.setUnsigned(BfsTag::kBaseKey, baseKey);
            tag.setNumber(BfsTag::kSymmetry, copyKey.symmetry);
            tag.values[BfsTag::kTwin] = "Y";
            nodes.store(copy, tag);
            copy->comment += "Loop hashkey: " + formatUnsigned(copyKey.key) + "\r\n";
            algorithm_->nodeAdded(copy);
            // In the cache mode a copy stored by an earlier run is in MySQL.
            const bool stored
                = tables.positionExists(copyKey.key) || handler.cache().loadPosition(copyKey.key) > 0;
            // A copy already in the tables or the cache gets only its editor node; otherwise it
            // also gets table rows.
            if (!stored) {
                inserted = true;
                // The last copy gets a fresh position row; earlier copies are filled from the
                // original's row.
                const bool last = i + 1 == segment.size();
                if (last)
                    tables.insertPosition(copyKey.key);
                else
                    tables.copyPositionUndecided(copyKey.key, key);
                tables.decrementParentCount(key);
                insertGoPosition(copy, copyKey.key, baseKey, depth);
                BaseNode* parent = positionParent(node);
                const std::uint64_t parentKey = algorithm_->key(parent);
                // This holds when the chain's previous node is the original's own parent, as for i
                // == 1; otherwise the parent's move is copied to start from the previous copy.
                if (parent == above) {
                    // The stretch of the line below above moves to the copy.
                    node->comment += "Remove this move in DB.(find loop)\r\n";
                    if (node == algorithm_->root())
                        algorithm_->replaceRoot(copy);
                    tables.redirectMoveWithoutJobs(parentKey, key, copyKey.key);
                } else {
                    tables.copyMove(parentKey, key, algorithm_->key(above), copyKey.key);
                }
                // The original's children are loaded first so their moves can be copied; the move
                // to the next node's base key is left out, or none is left out when that node is
                // unknown.
                if (!last) {
                    // Every move of the original but the one that goes on
                    // round the loop.
                    handler.faultInChildren(key);
                    const framework::BfsNodes::Info* next = nodes.find(segment[i + 1]);
                    tables.copyMovesOut(key, copyKey.key, next ? next->baseKey : 0);
                }
            }
        }
        chain.push_back(copy);
    }
    // Scores are recomputed from the second-to-last chain node up to the first; for chain a, b, c
    // the order is b, then a.
    if (inserted && chain.size() > 1) {
        std::vector<std::uint64_t> positions;
        for (std::size_t i = chain.size() - 1; i-- > 0;)
            positions.push_back(algorithm_->key(chain[i]));
        handler.recomputeScores(positions);
    }
    return chain;
}

// The first node of the line, counted from its front, that shares the node's base key begins the
// stretch to unroll. Returns false without change when the node is unknown or nothing matches.
bool QorHandler::checkRepetition(BaseNode* node)
{
    framework::BfsNodes& nodes = algorithm_->nodes();
    const framework::BfsNodes::Info* own = nodes.find(node);
    if (!own)
        return false;
    // The line is read again for every selection: a remembered line could
    // end in a position of the same key on another line.
    const std::vector<BaseNode*> line = framework::lineOfPlay(positionParent(node));
    std::size_t match = line.size();
    for (std::size_t i = 0; i < line.size() && match == line.size(); ++i) {
        const framework::BfsNodes::Info* info = nodes.find(line[i]);
        if (info && info->baseKey == own->baseKey)
            match = i;
    }
    if (match == line.size())
        return false;
    node->comment += "Select loop node!\r\n";
    // The matching position and the moves down to the parent.
    unrollSegment(std::vector<BaseNode*>(line.begin() + static_cast<std::ptrdiff_t>(match), line.end()));
    return true;
}

// Replaces child with the last copy of an unrolled stretch only when the child's position is
// decided, has no open local jobs, and one of its loop keys is a base key above it on the line.
bool QorHandler::onTransposition(MoveNode*& child)
{
    framework::BfsNodes& nodes = algorithm_->nodes();
    const std::uint64_t key = algorithm_->key(child);
    if (algorithm_->handler().winValue(key) == 0
        || nodes.tag(child).number(BfsTag::kOpenLocalJobs).value_or(0) != 0)
        return false;
    const std::vector<std::uint64_t> loops = readLoopList(child);
    if (loops.empty())
        return false;
    // The highest position of the line that lies on one of the child's
    // loops; the child itself is no stretch of the line.
    const std::vector<BaseNode*> line = framework::lineOfPlay(child);
    // With an empty line first wraps, and first + 1 wraps back to 0, so the test below still
    // returns false.
    std::size_t first = line.size() - 1;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const framework::BfsNodes::Info* info = nodes.find(line[i]);
        if (info && std::find(loops.begin(), loops.end(), info->baseKey) != loops.end()) {
            first = i;
            break;
        }
    }
    // At least one node above the child is needed, which keeps segment.size() - 2 valid below.
    if (first + 1 >= line.size())
        return false;
    const std::vector<BaseNode*> segment(line.begin() + static_cast<std::ptrdiff_t>(first), line.end());
    const std::vector<BaseNode*> chain = unrollSegment(segment);
    if (chain.size() != segment.size())
        return false;
    // The job moves from the first occurrence to the copies.
    algorithm_->undoDispatch(segment[segment.size() - 2]);
    algorithm_->markDispatched(chain[chain.size() - 2]);
    child = static_cast<MoveNode*>(chain.back());
    return true;
}

// A computed key equal to storedKey is its own base key. Otherwise, with storedKey at loop depth
// d, the move's plain key XORed with loopDepthKey(d) must equal storedKey, and then the plain key
// is returned. Anything else, or no key, gives nothing.
std::optional<std::uint64_t> QorHandler::storedChildBaseKey(
    BaseNode* node, const KeyMove& move, std::uint64_t storedKey)
{
    const std::optional<std::uint64_t> key = childKey(node, move);
    if (!key || *key == storedKey)
        return key == storedKey ? key : std::nullopt;
    const int depth = loopTables().loopDepth(storedKey);
    if ((*key ^ DBHashTable::loopDepthKey(depth)) == storedKey)
        return key;
    return std::nullopt;
}

} // namespace job_level
