#pragma once

#include "record/Node.h"

#include <string>

// A compact text of a tree's shape for test expectations:
//   root annotations, then per move ";B3,15#2" (colour, point, number),
//   ";-#2" for a node without a stone, "(...)" per variation; a comment
//   follows as {c=...}, tag text as {t=...}. Tags are flushed first.
std::string dumpTree(const BaseNode* root);

// Checks the link invariants of the whole tree; returns the first broken one.
std::string checkTreeLinks(const BaseNode* root);
