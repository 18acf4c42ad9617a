/*
 * Lays out the board in pixels. A size row gives each size index its cell side and font size;
 * fittedTo scales the cell to a pane and centres the board square in it. centre and pointAt
 * convert between board points and pixels, with the pass at the point just left of and below the
 * grid. starPoints reads a fixed pattern table by board size.
 */
#include "ui/board/BoardGeometry.h"

#include <algorithm>

namespace {

struct SizeRow {
    int cell;
    int fontPoints;
};

// Small, Middle, Large.
constexpr SizeRow kSizes[] = {{16, 6}, {24, 11}, {32, 14}};

struct StarPattern {
    int boardSize;
    int first;
    int step;
    bool nine;
};

constexpr StarPattern kStarPatterns[] = {
    {9, 2, 2, false},
    {13, 3, 3, false},
    {15, 3, 4, false},
    {19, 3, 6, true},
    {25, 6, 6, true},
    {35, 8, 9, true},
};

// Division by the cell side that rounds to the nearest line: half a cell is
// added away from zero before truncating.
int nearestLine(int distance, int cell)
{
    // Truncation toward zero after the half-cell shift rounds both ways: with cell 32, 17 gives 1,
    // -17 gives -1 and 15 gives 0.
    return (distance > 0 ? distance + cell / 2 : distance - cell / 2) / cell;
}

} // namespace

BoardGeometry::BoardGeometry(int sizeIndex, int boardSize)
    : sizeIndex_(sizeIndex >= kSmall && sizeIndex <= kLarge ? sizeIndex : kLarge)
    , boardSize_(boardSize)
    , cell_(kSizes[sizeIndex_].cell)
    , xOffset_(cell_ * 3 / 2)
    , yOffset_(cell_)
    , fontPoints_(kSizes[sizeIndex_].fontPoints)
{
}

BoardGeometry BoardGeometry::fittedTo(int width, int height) const
{
    BoardGeometry fitted = *this;
    const int squareCells = boardSize_ + 2;
    // The square holds the board plus two cells: 19 lines in an 800 by 600 pane give cell 600/21 =
    // 28, left 106 and top 6, so xOffset 148 and yOffset 34.
    int cell = std::min(width, height) / squareCells;
    if (sizeIndex_ != kLarge)
        cell = std::min(cell, kSizes[sizeIndex_].cell);
    cell = std::max(cell, kMinimumCell);
    fitted.cell_ = cell;
    fitted.left_ = std::max(0, (width - cell * squareCells) / 2);
    fitted.top_ = std::max(0, (height - cell * squareCells) / 2);
    fitted.xOffset_ = fitted.left_ + cell * 3 / 2;
    fitted.yOffset_ = fitted.top_ + cell;
    return fitted;
}

double BoardGeometry::scale() const
{
    return static_cast<double>(cell_) / kSizes[sizeIndex_].cell;
}

BoardGeometry::Pixel BoardGeometry::centre(BoardPoint point) const
{
    // The pass has its place left of and below the grid's lower corner.
    if (point == kPassPoint)
        return {xOffset_ - cell_, yOffset_ + cell_ * boardSize_};
    return {cell_ * point.x + xOffset_, cell_ * point.y + yOffset_};
}

BoardPoint BoardGeometry::pointAt(int px, int py) const
{
    const BoardPoint point {nearestLine(px - xOffset_, cell_), nearestLine(py - yOffset_, cell_)};
    if (point.x == -1 && point.y == boardSize_)
        return kPassPoint;
    return point;
}

std::vector<BoardPoint> BoardGeometry::starPoints(int boardSize)
{
    std::vector<BoardPoint> points;
    for (const StarPattern& pattern : kStarPatterns) {
        if (pattern.boardSize != boardSize)
            continue;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (pattern.nine || (i + j) % 2 == 0)
                    points.push_back({pattern.first + i * pattern.step, pattern.first + j * pattern.step});
    }
    return points;
}
