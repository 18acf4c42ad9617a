/*
 * Links nodes in both directions, makes any side link on a move node end the program, and compares
 * two nodes as moves.
 */
#include "record/Node.h"

#include "base/Fatal.h"
#include "record/GameTree.h"

void BaseNode::setUp(BaseNode* node)
{
    up = node;
    if (node)
        node->down = this;
}

void BaseNode::setDown(BaseNode* node)
{
    down = node;
    if (node)
        node->up = this;
}

void BranchNode::setRight(BaseNode* node)
{
    right = node;
    if (node) {
        // The new right sibling shares this node's up, so every variation at a fork points to the
        // node above it.
        node->setLeftRaw(this);
        node->up = up;
    }
}

void BranchNode::setLeft(BaseNode* node)
{
    left = node;
    if (node) {
        node->setRightRaw(this);
        node->up = up;
    }
}

MoveNode::~MoveNode()
{
    // Runs before the pool's operator delete takes back the node's memory.
    dropExtendData(this);
}

namespace {
[[noreturn]] void sideLinkOfMove(const char* side)
{
    fatalError("Debug Message",
        std::string("You cannot set the ") + side + " node of a MoveNode.\nEditor will abort.");
}
} // namespace

void MoveNode::setRight(BaseNode*)
{
    sideLinkOfMove("right");
}
void MoveNode::setLeft(BaseNode*)
{
    sideLinkOfMove("left");
}
void MoveNode::setRightRaw(BaseNode*)
{
    sideLinkOfMove("right");
}
void MoveNode::setLeftRaw(BaseNode*)
{
    sideLinkOfMove("left");
}

bool BaseComparator::compare(const BaseNode* a, const BaseNode* b) const
{
    // A null on either side compares unequal, even when both are null.
    if (!a || !b)
        return false;
    if (a->isRoot() && b->isRoot())
        return true;
    if (!a->isMove() || !b->isMove())
        return false;
    const auto* m = static_cast<const MoveNode*>(a);
    const auto* n = static_cast<const MoveNode*>(b);
    return m->hasStone == n->hasStone && m->type == n->type && m->x == n->x && m->y == n->y && m->x2 == n->x2
        && m->y2 == n->y2;
}
