#pragma once

#include <string>

// The coordinates of board points as the board view draws them and the tree
// view names moves.

// Column r (0-based) is "A".."H", "J".."Z", then "0".."9".
std::string columnLabel(int column);
// The label of the row drawn at the r-th line from the top, "%2d" of N - r.
std::string rowLabel(int boardSize, int lineFromTop);
