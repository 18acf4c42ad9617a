/*
 * Caches the number of moves below each node. A move's count is derived from a cached move
 * neighbour in the same chain before falling back to a full countMoves.
 */
#include "document/MoveCountCache.h"

#include "record/GameTree.h"

namespace {
constexpr std::size_t kMaxEntries = 100000;
}

long long MoveCountCache::count(const BaseNode* node)
{
    if (!node)
        return 0;
    if (auto it = counts_.find(node); it != counts_.end())
        return it->second;
    long long result;
    // A move above in the same chain counts this node's moves and itself.
    const BaseNode* up = node->up;
    const BaseNode* down = node->down;
    auto above = up && up->isMove() && node->isMove() ? counts_.find(up) : counts_.end();
    auto below = down && down->isMove() && node->isMove() ? counts_.find(down) : counts_.end();
    if (above != counts_.end())
        result = above->second - 1;
    else if (below != counts_.end())
        result = below->second + 1;
    else
        result = countMoves(node);
    // At 100000 entries the whole cache is dropped rather than trimmed.
    if (counts_.size() >= kMaxEntries)
        counts_.clear();
    counts_.emplace(node, result);
    return result;
}
