/*
 * Turns a path of move tokens into a node of a game tree and back. findNodeByPath splits the text
 * at blanks and, starting at the root, steps at each token to the first next node that the token
 * matches. describePath walks up from a node to the root and writes the moves in the same token
 * form. Both share one point notation: two letters counted from 'a'.
 */
#include "app/cli/NodePath.h"

#include "base/Numbers.h"
#include "record/Node.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// The nodes directly below node: its continuation, or the first node of
// every variation of the fork below it.
std::vector<BaseNode*> nextNodes(BaseNode* node)
{
    std::vector<BaseNode*> next;
    BaseNode* down = node->down;
    if (!down)
        return next;
    // A move below the node is its only continuation; otherwise down starts a fork whose heads,
    // linked by getRight and starting with down itself, each lead into one variation.
    if (down->isMove()) {
        next.push_back(down);
        return next;
    }
    for (BaseNode* head = down; head; head = head->getRight()) {
        // A variation head with nothing below it adds no candidate.
        if (head->down)
            next.push_back(head->down);
    }
    return next;
}

bool matches(const BaseNode* node, const std::string& token)
{
    if (!node->isMove())
        return false;
    const auto* move = static_cast<const MoveNode*>(node);
    const std::size_t colon = token.find(':');
    // The number before the colon must equal the move number, so a token without a colon never
    // matches.
    if (colon == std::string::npos || parseInt(token.substr(0, colon)) != move->moveNumber)
        return false;
    const std::string what = token.substr(colon + 1);
    if (what == "-")
        return !move->hasStone;
    if (!move->hasStone || what.size() < 3 || what[1] != '[' || what.back() != ']')
        return false;
    // Colour 0 is written B and colour 1 W; any letter other than B or W never matches.
    if ((what[0] == 'B' && move->color != 0) || (what[0] == 'W' && move->color != 1)
        || (what[0] != 'B' && what[0] != 'W'))
        return false;
    const std::string point = what.substr(2, what.size() - 3);
    if (point.empty())
        return move->isPass();
    // Columns and rows count from 'a': x 3, y 15 is written "dp". Two brackets with nothing
    // between them match a pass only.
    return point.size() == 2 && !move->isPass() && point[0] == 'a' + move->x && point[1] == 'a' + move->y;
}

} // namespace

BaseNode* findNodeByPath(BaseNode* root, const std::string& path, std::string& error)
{
    std::istringstream tokens(path);
    std::string token;
    BaseNode* node = root;
    while (tokens >> token) {
        // "(root)" is skipped only while the walk is still at the root; anywhere later it is tried
        // as a move and fails.
        if (token == "(root)" && node == root)
            continue;
        BaseNode* found = nullptr;
        for (BaseNode* next : nextNodes(node)) {
            if (matches(next, token)) {
                found = next;
                break;
            }
        }
        if (!found) {
            error = "no move \"" + token + "\" follows the path before it";
            return nullptr;
        }
        node = found;
    }
    return node;
}

std::string describePath(const BaseNode* node)
{
    if (node->isRoot())
        return "(root)";
    std::vector<const MoveNode*> moves;
    // The up links are followed to the root, keeping only move nodes, and the list is then
    // reversed into root-first order.
    for (const BaseNode* n = node; n; n = n->up)
        if (n->isMove())
            moves.push_back(static_cast<const MoveNode*>(n));
    std::reverse(moves.begin(), moves.end());
    std::string path;
    for (const MoveNode* move : moves) {
        if (!path.empty())
            path += ' ';
        path += std::to_string(move->moveNumber) + ":";
        if (!move->hasStone) {
            path += '-';
            continue;
        }
        path += move->color == 0 ? "B[" : move->color == 1 ? "W[" : "?[";
        if (!move->isPass()) {
            path += static_cast<char>('a' + move->x);
            path += static_cast<char>('a' + move->y);
        }
        path += ']';
    }
    // A variation head has no move of its own, so it is named by the moves above it and the
    // marker; a head right below the root gives just "(variation)".
    return node->isBranch() ? path + (path.empty() ? "(variation)" : " (variation)") : path;
}
