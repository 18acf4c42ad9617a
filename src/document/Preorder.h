#pragma once

#include "record/Node.h"

// The order in which the searches visit a tree: a node, then the nodes below
// it, a fork row member by member from left to right, each member before its
// own line. None of these recurse or allocate.

// The node after node, or null after the last one.
BaseNode* preorderNext(const BaseNode* node);
// The node before node, or null before the root.
BaseNode* preorderPrevious(const BaseNode* node);
// The last node of node's subtree (its right siblings not included).
BaseNode* preorderLast(BaseNode* node);
