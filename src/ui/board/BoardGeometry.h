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

    // The size's own geometry, the board square at the origin. sizeIndex
    // outside 0..2 counts as kLarge.
    BoardGeometry(int sizeIndex, int boardSize);

    // The same size scaled to a pane of width by height, the board square
    // centred in it: the cell is the largest whose square fits, at most the
    // size's own cell for kSmall and kMiddle (kLarge fills the pane), and
    // never below kMinimumCell. The fonts scale with the cell.
    BoardGeometry fittedTo(int width, int height) const;
    static constexpr int kMinimumCell = 8;

    // The side of a cell: the height of that size's stone picture.
    int cell() const { return cell_; }
    int xOffset() const { return xOffset_; }
    int yOffset() const { return yOffset_; }
    // Point size of the number and coordinate fonts at the size's own cell.
    int fontPoints() const { return fontPoints_; }
    // Point size of the symbol font at the size's own cell.
    int symbolPoints() const { return (sizeIndex_ + 1) * 5; }
    // The cell over the size's own cell: fonts are scaled by it.
    double scale() const;
    int boardSize() const { return boardSize_; }

    Pixel centre(BoardPoint point) const;
    // The nearest point, also beyond the edges (a click left of the grid
    // gives a negative column).
    BoardPoint pointAt(int px, int py) const;
    // The board is drawn in the square from (left, top) with this side.
    int squareSide() const { return cell_ * (boardSize_ + 2); }
    int left() const { return left_; }
    int top() const { return top_; }

    // The star points of the board (none for sizes without a pattern).
    static std::vector<BoardPoint> starPoints(int boardSize);

private:
    int sizeIndex_;
    int boardSize_;
    int cell_;
    int xOffset_;
    int yOffset_;
    int fontPoints_;
    int left_ = 0;
    int top_ = 0;
};
