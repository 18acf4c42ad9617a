#pragma once

#include "board/BoardPoint.h"

// The 8 symmetries of a square board: 0 the identity, 1-3 one to three
// quarter turns about the centre (one turn maps (x, y) to (y, -x) relative to
// the centre, as the view's rotation 1 does), 4-7 the mirror image x -> -x
// followed by 0-3 quarter turns. They work on doubled coordinates, so that
// the centre of an even board falls between points and every symmetry maps
// the board onto itself.
constexpr int kSymmetryCount = 8;

// The image of point under symmetry on a size x size board. The pass, points
// off the board and unknown symmetries give point unchanged.
BoardPoint symmetryTransform(int symmetry, int size, BoardPoint point);

// The symmetry that undoes symmetry (the mirror images undo themselves).
int inverseSymmetry(int symmetry);
