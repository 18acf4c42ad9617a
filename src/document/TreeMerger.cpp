#include "document/TreeMerger.h"

#include "record/GameTree.h"
#include "record/TagTable.h"

#include <deque>
#include <utility>
#include <vector>

namespace {

// The moves (and the root) from node up to its root, heads left out.
std::vector<BaseNode*> lineUp(BaseNode* node)
{
    std::vector<BaseNode*> line;
    for (BaseNode* n = node; n; n = n->up)
        if (n->isMove() || n->isRoot())
            line.push_back(n);
    return line;
}

// The moves that can follow node: its down move, or the first move of
// every variation of the fork below it (forks directly below heads
// flattened, in order).
std::vector<MoveNode*> nextMoves(BaseNode* node)
{
    std::vector<MoveNode*> moves;
    std::vector<BaseNode*> rows;
    if (node->down)
        rows.push_back(node->down);
    while (!rows.empty()) {
        BaseNode* first = rows.back();
        rows.pop_back();
        if (first->isMove()) {
            moves.push_back(static_cast<MoveNode*>(first));
            continue;
        }
        // Later members go on the stack first so that the row is taken in order.
        std::vector<BaseNode*> members;
        for (BaseNode* head = first; head; head = head->getRight())
            if (head->down)
                members.push_back(head->down);
        rows.insert(rows.end(), members.rbegin(), members.rend());
    }
    return moves;
}

// The variation head directly above a move, if any.
BaseNode* headAbove(const BaseNode* move)
{
    BaseNode* up = move->up;
    return up && up->isBranch() && !up->isRoot() ? up : nullptr;
}

} // namespace

TreeMerger::TreeMerger(const BaseComparator& comparator, BaseMergeTagAndComment& policy,
    std::function<void(BaseNode*)> nodeAdded)
    : comparator_(comparator)
    , policy_(policy)
    , nodeAdded_(std::move(nodeAdded))
{
}

bool TreeMerger::sameLines(BaseNode* source, BaseNode* target) const
{
    const std::vector<BaseNode*> a = lineUp(source);
    const std::vector<BaseNode*> b = lineUp(target);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!comparator_.compare(a[i], b[i]))
            return false;
    return true;
}

void TreeMerger::mergePair(BaseNode* target, BaseNode* source)
{
    policy_.merge(target, source);
    if (BaseNode* sourceHead = headAbove(source)) {
        BaseNode* targetHead = headAbove(target);
        policy_.merge(targetHead ? targetHead : target, sourceHead);
    }
}

MoveNode* TreeMerger::copyBelow(BaseNode* parent, const MoveNode& source)
{
    auto* copy = new MoveNode;
    copy->color = source.color;
    copy->type = source.type;
    copy->moveNumber = source.moveNumber;
    copy->x = source.x;
    copy->y = source.y;
    copy->x2 = source.x2;
    copy->y2 = source.y2;
    copy->hasStone = source.hasStone;
    copy->comment = source.comment;
    copy->tagText = source.tagText;
    appendChild(parent, copy);
    if (BaseNode* sourceHead = headAbove(&source)) {
        if (BaseNode* copyHead = headAbove(copy)) {
            copyHead->comment = sourceHead->comment;
            copyHead->tagText = sourceHead->tagText;
        }
    }
    nodeAdded_(parent);
    return copy;
}

TreeMerger::Result TreeMerger::merge(BaseNode* source, BaseNode* target)
{
    if (topOfTree(source) == topOfTree(target))
        return kSameTree;
    // A target head stands for the position it opens from: a new move there
    // becomes another variation of its fork.
    if (target->isBranch() && !target->isRoot())
        target = target->up;
    if (!sameLines(source, target))
        return kLinesDiffer;
    // Tag texts must be current: copies take them as they stand.
    flushAllTags();
    const std::vector<BaseNode*> sourceLine = lineUp(source);
    const std::vector<BaseNode*> targetLine = lineUp(target);
    for (std::size_t i = 0; i < sourceLine.size(); ++i)
        mergePair(targetLine[i], sourceLine[i]);

    std::deque<std::pair<BaseNode*, BaseNode*>> pairs {{source, target}};
    while (!pairs.empty()) {
        auto [from, into] = pairs.front();
        pairs.pop_front();
        for (MoveNode* child : nextMoves(from)) {
            BaseNode* match = nullptr;
            for (MoveNode* candidate : nextMoves(into)) {
                if (comparator_.compare(child, candidate)) {
                    match = candidate;
                    break;
                }
            }
            if (match)
                mergePair(match, child);
            else
                match = copyBelow(into, *child);
            pairs.emplace_back(child, match);
        }
    }
    flushAllTags();
    return kMerged;
}
