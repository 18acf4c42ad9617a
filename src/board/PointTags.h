#pragma once

#include "board/BoardPoint.h"
#include "record/Node.h"

#include <functional>
#include <optional>

// Where a point goes; nothing when it leaves the board.
using PointMap = std::function<std::optional<BoardPoint>(BoardPoint)>;

// Moves every point that a node's tags hold through map: the point lists of
// setup stones and marks (AB, AW, AE, MA, TR, CR, SQ, SL, DD, TB, TW, VW,
// also as "aa:cc" rectangles, which are written point by point), the points
// of LB, AR and LN, and the point lists of SYM and BG. A point that leaves
// the board is dropped (a label or arrow with it); a value that names no
// point stays as it is. Points are read and written in their file form for a
// board of boardSize.
void mapPointTags(BaseNode* node, int boardSize, const PointMap& map);
