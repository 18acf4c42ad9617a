/*
 * Walks the game tree by positions only, stepping over variation heads and move nodes without a
 * stone. positionParent climbs and childPositions looks one level down. The line, colour and
 * number queries build on both, and appendMove numbers a new move from its parent's position.
 */
#include "joblevel/framework/TreeLinks.h"

#include "record/GameTree.h"

#include <algorithm>

namespace job_level::framework {

bool isPositionNode(const BaseNode* node)
{
    if (!node)
        return false;
    if (node->isMove())
        return static_cast<const MoveNode*>(node)->hasStone;
    return node->isRoot();
}

BaseNode* positionParent(const BaseNode* node)
{
    // Starts at node->up, so node itself never counts; a null node gives null.
    for (BaseNode* up = node ? node->up : nullptr; up; up = up->up) {
        if (isPositionNode(up))
            return up;
    }
    return nullptr;
}

std::vector<MoveNode*> childPositions(const BaseNode* node)
{
    std::vector<MoveNode*> children;
    BaseNode* down = node ? node->down : nullptr;
    if (!down)
        return children;
    // A move directly below is the only continuation; a stoneless one is not looked through and
    // yields no child.
    if (down->isMove()) {
        if (isPositionNode(down))
            children.push_back(static_cast<MoveNode*>(down));
        return children;
    }
    // Otherwise down leads the variations: each head links to the next by getRight, and its down
    // is the variation's first node, which may be null.
    for (BaseNode* head = down; head; head = head->getRight()) {
        if (isPositionNode(head->down))
            children.push_back(static_cast<MoveNode*>(head->down));
    }
    return children;
}

std::vector<BaseNode*> lineOfPlay(BaseNode* node)
{
    std::vector<BaseNode*> line;
    for (BaseNode* n = isPositionNode(node) ? node : positionParent(node); n; n = positionParent(n))
        line.push_back(n);
    // Collected from node upward, so it is reversed to put the start first.
    std::reverse(line.begin(), line.end());
    return line;
}

int moveColour(const BaseNode* node)
{
    if (!node || !node->isMove())
        return -1;
    // Any colour other than 1 reads as black.
    return static_cast<const MoveNode*>(node)->color == 1 ? 1 : 0;
}

int colourToMove(const BaseNode* node)
{
    const BaseNode* position = isPositionNode(node) ? node : positionParent(node);
    // At the start moveColour gives -1, so black (0) plays; after white (1) it is black again.
    return moveColour(position) == 0 ? 1 : 0;
}

int moveNumber(const BaseNode* node)
{
    const BaseNode* position = isPositionNode(node) ? node : positionParent(node);
    return position && position->isMove() ? static_cast<const MoveNode*>(position)->moveNumber : 0;
}

MoveNode* appendMove(BaseNode* parent, int colour, BoardPoint point)
{
    auto* move = new MoveNode;
    move->color = colour;
    move->x = point.x;
    move->y = point.y;
    // Works even when parent is a variation head; below move 12 the new move is 13.
    move->moveNumber = moveNumber(parent) + 1;
    appendChild(parent, move);
    return move;
}

} // namespace job_level::framework
