#pragma once

#include "board/BoardPoint.h"

#include <vector>

// Where the board view draws the points of an N by N board and which point a
// pixel falls on. Pixels of the view, origin at the top-left corner, y
// downwards; board points count from the upper left as in the records, so
// SGF "aa" is drawn at the top-left corner, labelled A and N.
class BoardGeometry {
public:
    enum SizeIndex { kSmall = 0, kMiddle = 1, kLarge = 2 };

    struct Pixel {
        int x = 0;
        int y = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };

    // sizeIndex outside 0..2 counts as kLarge.
    BoardGeometry(int sizeIndex, int boardSize);

    // The side of a cell: the height of that size's stone picture.
    int cell() const { return cell_; }
    int xOffset() const { return xOffset_; }
    int yOffset() const { return yOffset_; }
    // Point size of the number and coordinate fonts.
    int fontPoints() const { return fontPoints_; }
    // Point size of the symbol font.
    int symbolPoints() const { return (sizeIndex_ + 1) * 5; }
    int boardSize() const { return boardSize_; }

    Pixel centre(BoardPoint point) const;
    // The nearest point, also beyond the edges (a click left of the grid
    // gives a negative column).
    BoardPoint pointAt(int px, int py) const;
    // The board is drawn in the square from (0, 0) with this side.
    int squareSide() const { return cell_ * (boardSize_ + 2); }

    // The star points of the board (none for sizes without a pattern).
    static std::vector<BoardPoint> starPoints(int boardSize);

private:
    int sizeIndex_;
    int boardSize_;
    int cell_;
    int xOffset_;
    int yOffset_;
    int fontPoints_;
};
