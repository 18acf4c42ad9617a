/*
 * Tests the mapping between board points and pixels, the measures for each size index, the
 * star-point patterns, the move-numbering rules and the fitting of a board into a pane. Each test
 * builds a BoardGeometry from a size index and a line count, or calls a static helper, and
 * compares the results with fixed numbers. The pixel-to-point tests run both ways: centre() gives
 * a pixel, and pointAt() must return the same point.
 */
#include "ui/board/BoardGeometry.h"

#include "ui/board/MoveNumbering.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBoardSizes[] = {7, 9, 13, 19, 25, 35};

} // namespace

// The cell is 32 pixels here, so centre(18, 18) is 48 + 18*32 = 624 and 32 + 18*32 = 608.
// squareSide is 21 cells (672), a margin cell on each side of the 19 lines. The pass is drawn half
// a cell from the left edge, one row below the last line (32 + 19*32 = 640).
TEST(BoardGeometryTest, PointsAndPixelsOfTheLargeNineteen)
{
    const BoardGeometry g(BoardGeometry::kLarge, 19);
    EXPECT_EQ(g.centre({0, 0}), (BoardGeometry::Pixel {48, 32}));
    EXPECT_EQ(g.centre({18, 18}), (BoardGeometry::Pixel {624, 608}));
    EXPECT_EQ(g.centre(kPassPoint), (BoardGeometry::Pixel {16, 640}));
    EXPECT_EQ(g.squareSide(), 672);

    const struct {
        int px, py;
        BoardPoint point;
    } clicks[] = {
        {60, 40, {0, 0}}, {64, 40, {1, 0}}, {48, 32, {0, 0}}, {60, 600, {0, 18}},
        {32, 32, {-1, 0}}, // half a cell left of the grid: beyond the edge
        {33, 32, {0, 0}}, {16, 640, {-1, -1}}, // where a pass is drawn
        {624, 608, {18, 18}}, {655, 655, {19, 19}},
        {0, 0, {-2, -1}}, // a cell and a half left: the nearest line is two columns off
    };
    for (const auto& click : clicks)
        EXPECT_EQ(g.pointAt(click.px, click.py), click.point) << click.px << "," << click.py;
}

// Runs over all three size indexes and every listed board size, including the 7 and 35 line
// boards.
TEST(BoardGeometryTest, EveryPixelOfACellSelectsItsPointInEverySizeAndBoard)
{
    for (int sizeIndex : {0, 1, 2}) {
        for (int n : kBoardSizes) {
            const BoardGeometry g(sizeIndex, n);
            const int half = g.cell() / 2;
            for (int x = 0; x < n; ++x) {
                for (int y = 0; y < n; ++y) {
                    const BoardGeometry::Pixel c = g.centre({x, y});
                    // The cell around a point spans from half a cell before
                    // its centre to just under half a cell after it.
                    for (int d : {-half + 1, 0, half - 1}) {
                        ASSERT_EQ(g.pointAt(c.x + d, c.y + d), (BoardPoint {x, y}))
                            << "size " << sizeIndex << " board " << n << " point " << x << "," << y << " d "
                            << d;
                    }
                    // One pixel past half a cell selects the next column, even after the last
                    // column: pointAt does not clamp to the board.
                    ASSERT_EQ(g.pointAt(c.x + half + 1, c.y).x, x + 1);
                }
            }
        }
    }
}

// In each row the x offset is one and a half cells and the y offset is one cell, e.g. 36 = 1.5 *
// 24.
TEST(BoardGeometryTest, SizesFollowTheStonePictures)
{
    const struct {
        int index, cell, x, y, font, symbol;
    } rows[] = {{0, 16, 24, 16, 6, 5}, {1, 24, 36, 24, 11, 10}, {2, 32, 48, 32, 14, 15}};
    for (const auto& r : rows) {
        const BoardGeometry g(r.index, 19);
        EXPECT_EQ(g.cell(), r.cell);
        EXPECT_EQ(g.xOffset(), r.x);
        EXPECT_EQ(g.yOffset(), r.y);
        EXPECT_EQ(g.fontPoints(), r.font);
        EXPECT_EQ(g.symbolPoints(), r.symbol);
    }
}

// The 9-line pattern sits two lines in from each edge, plus the centre. Each tested size must
// contain its centre (n - 1) / 2, e.g. 7 for 15 lines.
TEST(BoardGeometryTest, StarPointsOfEachBoardSize)
{
    EXPECT_EQ(
        BoardGeometry::starPoints(9), (std::vector<BoardPoint> {{2, 2}, {2, 6}, {4, 4}, {6, 2}, {6, 6}}));
    EXPECT_TRUE(BoardGeometry::starPoints(7).empty());
    const struct {
        int n;
        std::size_t count;
        BoardPoint centre;
    } sizes[] = {{13, 5, {6, 6}}, {15, 5, {7, 7}}, {19, 9, {9, 9}}, {25, 9, {12, 12}}, {35, 9, {17, 17}}};
    for (const auto& s : sizes) {
        const auto points = BoardGeometry::starPoints(s.n);
        EXPECT_EQ(points.size(), s.count) << s.n;
        EXPECT_NE(std::find(points.begin(), points.end(), s.centre), points.end()) << s.n;
        // The patterns are symmetric: each point's mirror image is a star point too.
        for (BoardPoint p : points)
            EXPECT_NE(std::find(points.begin(), points.end(), BoardPoint {s.n - 1 - p.x, p.y}), points.end())
                << s.n;
    }
}

// The box value is read from its leading digits after spaces, so "12abc" gives 12. Anything
// without a positive leading number gives 0.
TEST(MoveNumberingTest, NumbersFromTheBoxValueOnwards)
{
    const struct {
        const char* box;
        int first;
    } boxes[] = {{"1", 1}, {" 50 ", 50}, {"", 0}, {"0", 0}, {"-3", 0}, {"x", 0}, {"12abc", 12}};
    for (const auto& b : boxes)
        EXPECT_EQ(MoveNumbering::firstNumberedMove(b.box), b.first) << '"' << b.box << '"';

    // A first number of 0 shows no numbers at all. Moves before the first number are never shown.
    // With renumbering, the first numbered move shows 1, so move 75 from 50 shows 75 - 50 + 1 =
    // 26.
    const struct {
        int first;
        bool renumber;
        int move;
        std::optional<int> shown;
    } cases[] = {
        {0, false, 5, std::nullopt}, {0, true, 5, std::nullopt}, {1, false, 1, 1}, {1, false, 120, 120},
        {1, true, 120, 120}, {50, false, 49, std::nullopt}, {50, false, 50, 50}, {50, true, 50, 1},
        {50, true, 49, std::nullopt}, {50, true, 75, 26},
        {1, false, 0, std::nullopt}, // a stone that is not a move
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveNumbering(c.first, c.renumber).shownNumber(c.move), c.shown)
            << c.first << " " << c.renumber << " " << c.move;
}

// The cell is the short side divided by n + 2, capped by the size's own cell and raised to
// kMinimumCell. Leftover room is split evenly. For 700x500 on 19 lines: 500/21 = 23 and the side
// is 483, so left = (700-483)/2 = 108 and top = 8. At 1000x1000 the middle size caps 47 at 24,
// giving a side of 504 and an offset of 248.
TEST(BoardGeometryTest, FittedToAPaneTheBoardIsCentredAndCapsFollowTheSize)
{
    const struct {
        int index, size, width, height, cell, left, top;
    } rows[] = {
        {BoardGeometry::kLarge, 19, 700, 500, 23, 108, 8}, // the short side decides
        {BoardGeometry::kLarge, 7, 300, 900, 33, 1, 301},
        {BoardGeometry::kMiddle, 19, 1000, 1000, 24, 248, 248}, // at most the size's own cell
        {BoardGeometry::kSmall, 9, 100, 100, 9, 0, 0},
        {BoardGeometry::kLarge, 19, 50, 50, BoardGeometry::kMinimumCell, 0, 0},
    };
    for (const auto& r : rows) {
        const BoardGeometry g = BoardGeometry(r.index, r.size).fittedTo(r.width, r.height);
        SCOPED_TRACE(::testing::Message() << r.index << " " << r.size << " " << r.width << "x" << r.height);
        EXPECT_EQ(g.cell(), r.cell);
        EXPECT_EQ(g.left(), r.left);
        EXPECT_EQ(g.top(), r.top);
        // Every point is found again where it is drawn, the pass too.
        for (BoardPoint p : {BoardPoint {0, 0}, BoardPoint {r.size - 1, r.size - 1}, kPassPoint}) {
            const BoardGeometry::Pixel centre = g.centre(p);
            EXPECT_EQ(g.pointAt(centre.x, centre.y), p);
        }
    }
}
