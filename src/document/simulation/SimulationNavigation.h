#pragma once

#include "record/Node.h"

#include <vector>

// How the simulation log viewer walks the grown tree.

// The children of a node: its down when that is a move, otherwise the first
// move below each member of the fork row below it.
std::vector<MoveNode*> childMoves(BaseNode* node);
// The node whose children a node is among: the node above it, or above its
// variation head.
BaseNode* parentOfMove(BaseNode* node);
// The child at the point (x, y) (a pass is (-1, -1)), or null.
MoveNode* childAt(BaseNode* node, int x, int y);

// Steps through a row of values, one per child in row order (i is the
// position of the current child, -1 when there is none). Both answer a
// position or -1.
//
// nextLower: the first child after i with child i's value, otherwise the
// child with the largest value below it (the first on ties); with i = -1
// the child with the largest value (the first on ties).
int nextLower(const std::vector<double>& values, int i);
// nextHigher: the last child before i with child i's value, otherwise the
// child with the smallest value above it (the last on ties); with i = -1 the
// child with the smallest value (the last on ties).
int nextHigher(const std::vector<double>& values, int i);
