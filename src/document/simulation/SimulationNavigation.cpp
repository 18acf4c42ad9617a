/*
 * Walks the record tree as a tree of moves, treating a fork row of branch nodes as transparent, so
 * a move's children are the first moves of its variations and childAt searches them by point.
 * nextLower and nextHigher step through the children in the order of one value per child, breaking
 * ties by row position, so equal values are visited one by one.
 */
#include "document/simulation/SimulationNavigation.h"

std::vector<MoveNode*> childMoves(BaseNode* node)
{
    std::vector<MoveNode*> children;
    if (!node || !node->down)
        return children;
    if (node->down->isMove()) {
        children.push_back(static_cast<MoveNode*>(node->down));
        return children;
    }
    // Each member of the fork row adds the move directly below it, when there is one.
    for (BaseNode* member = node->down; member; member = member->getRight())
        if (member->down && member->down->isMove())
            children.push_back(static_cast<MoveNode*>(member->down));
    return children;
}

BaseNode* parentOfMove(BaseNode* node)
{
    BaseNode* up = node ? node->up : nullptr;
    // The root is not skipped even when it is a branch, so top-level moves report the root.
    if (up && up->isBranch() && !up->isRoot())
        up = up->up;
    return up;
}

MoveNode* childAt(BaseNode* node, int x, int y)
{
    for (MoveNode* child : childMoves(node))
        if (child->hasStone && child->x == x && child->y == y)
            return child;
    return nullptr;
}

int nextLower(const std::vector<double>& values, int i)
{
    const int count = static_cast<int>(values.size());
    // Equal values come first, which keeps ties in row order.
    if (i >= 0 && i < count)
        for (int j = i + 1; j < count; ++j)
            if (values[j] == values[i])
                return j;
    // For values {3, 5, 5, 1}, repeated calls from -1 give 1, 2, 0, 3 and then -1.
    int best = -1;
    for (int j = 0; j < count; ++j) {
        if (i >= 0 && i < count && !(values[j] < values[i]))
            continue;
        if (best < 0 || values[j] > values[best])
            best = j;
    }
    return best;
}

int nextHigher(const std::vector<double>& values, int i)
{
    const int count = static_cast<int>(values.size());
    if (i >= 0 && i < count)
        for (int j = i - 1; j >= 0; --j)
            if (values[j] == values[i])
                return j;
    int best = -1;
    for (int j = 0; j < count; ++j) {
        if (i >= 0 && i < count && !(values[j] > values[i]))
            continue;
        // <= lets a later equal value replace best, so the last of the ties is chosen.
        if (best < 0 || values[j] <= values[best])
            best = j;
    }
    return best;
}
