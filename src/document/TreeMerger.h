#pragma once

#include "document/BaseMergeTagAndComment.h"

#include <functional>

// Merges a tree (an imported record) into another one: the lines above the
// two start nodes must be the same moves; then every node below the source
// start that equals a node at the same place below the target start has
// its comment and tags merged into it, and every other node is copied
// there with its comment and tags.
//
// Nodes are compared by their moves: a variation head stands for the first
// move of its variation, so a source line matches a target fork by the
// variation that opens with the same move, and lines match whatever forks
// lie on them.
class TreeMerger {
public:
    enum Result {
        kMerged = 0,
        kSameTree = 1, // both start nodes belong to one tree: nothing happens
        kLinesDiffer = 2, // the lines above the start nodes differ: nothing changes
    };

    // nodeAdded is told the node below which a copy was attached.
    TreeMerger(const BaseComparator& comparator, BaseMergeTagAndComment& policy,
        std::function<void(BaseNode*)> nodeAdded);

    Result merge(BaseNode* source, BaseNode* target);

private:
    bool sameLines(BaseNode* source, BaseNode* target) const;
    void mergePair(BaseNode* target, BaseNode* source);
    MoveNode* copyBelow(BaseNode* parent, const MoveNode& source);

    const BaseComparator& comparator_;
    BaseMergeTagAndComment& policy_;
    std::function<void(BaseNode*)> nodeAdded_;
};
