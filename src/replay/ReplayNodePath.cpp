/*
 * Converts between a node of a record and its dotted path of child ordinals, walking up with
 * parentOf for the path and down with childrenOf to resolve it. Both directions count children
 * with the same childrenOf, so a path written here resolves back to the same node.
 */
#include "replay/ReplayNodePath.h"

#include "base/Numbers.h"
#include "record/Node.h"

#include <optional>
#include <vector>

namespace job_level {

namespace {

// The nodes one step below node: its next move, or the first moves of the
// variations that fork there.
std::vector<BaseNode*> childrenOf(const BaseNode* node)
{
    std::vector<BaseNode*> children;
    BaseNode* down = node->down;
    if (!down)
        return children;
    if (!down->isBranch()) {
        children.push_back(down);
        return children;
    }
    // Variation heads without a move below them are skipped, so they take no ordinal.
    for (BaseNode* head = down; head; head = head->getRight()) {
        if (head->down)
            children.push_back(head->down);
    }
    return children;
}

// The node whose child node is: the node above its variation head at a fork.
BaseNode* parentOf(const BaseNode* node)
{
    BaseNode* up = node->up;
    // The root branch is kept as the parent, since it is the top of the walk.
    if (up && up->isBranch() && !up->isRoot())
        up = up->up;
    return up;
}

} // namespace

std::string replayNodePath(const BaseNode* node)
{
    std::vector<std::size_t> ordinals;
    // Stops at the record's root branch, or at a node without a parent, leaving the path from
    // there.
    while (node && !(node->isBranch() && node->isRoot())) {
        const BaseNode* parent = parentOf(node);
        if (!parent)
            break;
        std::vector<BaseNode*> siblings = childrenOf(parent);
        std::size_t ordinal = 0;
        while (ordinal < siblings.size() && siblings[ordinal] != node)
            ++ordinal;
        ordinals.push_back(ordinal);
        node = parent;
    }
    std::string path;
    // Ordinals were collected from the node upwards, so they are joined in reverse: first child of
    // the root, then its third child, gives "0.2".
    for (auto ordinal = ordinals.rbegin(); ordinal != ordinals.rend(); ++ordinal)
        path += (path.empty() ? "" : ".") + formatUnsigned(*ordinal);
    return path;
}

BaseNode* nodeAtReplayPath(BranchNode* root, std::string_view path)
{
    BaseNode* node = root;
    while (node && !path.empty()) {
        std::size_t dot = path.find('.');
        std::optional<std::uint64_t> ordinal = parseUnsigned(path.substr(0, dot));
        // "1." leaves an empty rest after a dot, which the next check rejects as a trailing dot.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (!ordinal || (dot != std::string_view::npos && path.empty()))
            return nullptr;
        std::vector<BaseNode*> children = childrenOf(node);
        // An ordinal past the children gives null, which ends the loop; an empty path returns root
        // itself.
        node = *ordinal < children.size() ? children[*ordinal] : nullptr;
    }
    return node;
}

} // namespace job_level
