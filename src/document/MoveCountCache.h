#pragma once

#include "record/Node.h"

#include <unordered_map>

// The number of moves below nodes (countMoves) for the status bar, which asks
// for it at every step. Counting a large tree's subtree on every step would
// make stepping through a long line cost time proportional to the tree; the
// answer of a neighbour on the same chain gives the next one in constant time.
// The owner clears the cache whenever the tree changes.
class MoveCountCache {
public:
    long long count(const BaseNode* node);
    void clear() { counts_.clear(); }

private:
    std::unordered_map<const BaseNode*, long long> counts_;
};
