/*
 * Walks the game tree in preorder one step at a time, climbing through up links and sibling links
 * instead of recursing.
 */
#include "document/Preorder.h"

#include "record/GameTree.h"

BaseNode* preorderNext(const BaseNode* node)
{
    if (node->down)
        return node->down;
    for (const BaseNode* n = node; n; n = n->up)
        if (BaseNode* right = n->getRight())
            return right;
    return nullptr;
}

BaseNode* preorderPrevious(const BaseNode* node)
{
    if (BaseNode* left = node->getLeft())
        return preorderLast(left);
    return node->up;
}

BaseNode* preorderLast(BaseNode* node)
{
    while (node->down) {
        node = node->down;
        // In a fork row the rightmost member is visited last, so its line holds the subtree's last
        // node.
        if (node->isBranch())
            node = rightmostSibling(node);
    }
    return node;
}
