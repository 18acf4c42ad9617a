#pragma once

#include "record/Node.h"

// How merging a tree into another one combines the comment and tags of a
// source node with those of the equal target node.
class BaseMergeTagAndComment {
public:
    virtual ~BaseMergeTagAndComment() = default;
    virtual void merge(BaseNode* target, BaseNode* source) = 0;
};
