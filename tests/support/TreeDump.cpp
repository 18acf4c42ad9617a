/*
 * Turns a tree into compact text and checks its link invariants, both without recursion, by
 * walking explicit stacks. dumpTree flushes tags, writes the root's annotations, then follows the
 * down chain. Each fork row becomes parenthesised sub-chains, each followed by its branch node's
 * annotations. checkTreeLinks visits every node reachable through down and right links, and stops
 * at the first broken rule.
 */
#include "support/TreeDump.h"

#include "record/TagTable.h"

#include <vector>

namespace {

// The comment comes first, then the tag text, and each is written only when not empty.
void annotations(std::string& out, const BaseNode* node)
{
    if (!node->comment.empty())
        out += "{c=" + node->comment.str() + "}";
    if (!node->tagText.empty())
        out += "{t=" + node->tagText.str() + "}";
}

std::string annotationsOf(const BaseNode* node)
{
    std::string out;
    annotations(out, node);
    return out;
}

// Iterative: records nest variations thousands deep.
void dumpChain(std::string& out, const BaseNode* start)
{
    // Either a chain to dump or a text to append.
    struct Item {
        const BaseNode* chain;
        std::string text;
    };
    // A stack: items are popped from the back, so what is pushed last is output first.
    std::vector<Item> pending {{start, {}}};
    while (!pending.empty()) {
        Item item = std::move(pending.back());
        pending.pop_back();
        if (!item.chain) {
            out += item.text;
            continue;
        }
        for (const BaseNode* node = item.chain; node; node = node->down) {
            if (node->isBranch()) {
                std::vector<const BaseNode*> row;
                for (const BaseNode* b = node; b; b = b->getRight())
                    row.push_back(b);
                // For each branch the code pushes ")" plus annotations, then the sub-chain, then
                // "(". It goes over the row right to left, so pops give "(" chain ")" for the
                // leftmost branch first; the branch's annotations therefore follow its closing
                // parenthesis.
                for (auto b = row.rbegin(); b != row.rend(); ++b) {
                    pending.push_back({nullptr, ")" + annotationsOf(*b)});
                    pending.push_back({(*b)->down, {}});
                    pending.push_back({nullptr, "("});
                }
                // A fork ends the current chain: everything below it is reached only through the
                // branches just pushed.
                break;
            }
            const auto* move = static_cast<const MoveNode*>(node);
            out += ";";
            if (move->hasStone) {
                // Colour 0 prints B, 1 prints W, and any other value prints "?".
                out += move->color == 0 ? "B" : move->color == 1 ? "W" : "?";
                out += std::to_string(move->x) + "," + std::to_string(move->y);
            } else {
                out += "-";
            }
            out += "#" + std::to_string(move->moveNumber);
            annotations(out, move);
        }
    }
}

} // namespace

std::string dumpTree(const BaseNode* root)
{
    flushAllTags();
    std::string out;
    annotations(out, root);
    dumpChain(out, root->down);
    return out;
}

std::string checkTreeLinks(const BaseNode* root)
{
    // The root must stand alone: no parent and no siblings.
    if (root->up || root->getLeft() || root->getRight())
        return "root has up or side links";
    std::vector<const BaseNode*> pending {root};
    while (!pending.empty()) {
        const BaseNode* node = pending.back();
        pending.pop_back();
        const BaseNode* down = node->down;
        if (!down)
            continue;
        // Only the first node of a row is reached through down, so a branch there must have
        // nothing to its left.
        if (down->isBranch() && down->getLeft())
            return "first of a fork row has a left sibling";
        for (const BaseNode* b = down; b; b = b->getRight()) {
            if (b->up != node)
                return "child's up does not point to its parent";
            if (b->getRight() && b->getRight()->getLeft() != b)
                return "sibling links disagree";
            // Only branch nodes may stand side by side; a move below a parent must be that
            // parent's only child.
            if (b->isMove() && b != down)
                return "a move has siblings";
            pending.push_back(b);
            // Each checked node is pushed so its own children are checked later. A move ends the
            // row walk, while branches continue to the right.
            if (!b->isBranch())
                break;
        }
    }
    return {};
}
