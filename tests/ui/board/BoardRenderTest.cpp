#include "board/CommandIds.h"
#include "document/CommandIds.h"
#include "ui/board/BoardViewFixture.h"
#include "ui/common/CommandIds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

using namespace CommandId;

namespace {

// Black at (2, 0) and (3, 7), white at (5, 1) on a 9 by 9 board; none of them
// on a star point.
constexpr const char* kPosition = "(;SZ[9];B[ca];W[fb];B[dh])";

bool isBlack(QRgb pixel)
{
    return qGray(pixel) < 70;
}
bool isWhite(QRgb pixel)
{
    return qGray(pixel) > 200;
}
// The drawn wood: warm and mid-bright, neither stone nor line.
bool isWood(QRgb pixel)
{
    return qRed(pixel) > 150 && qRed(pixel) > qGreen(pixel) && qGreen(pixel) > qBlue(pixel);
}

// Pixels of a colour inside the box where a point's number is written.
int countInNumberBox(const QImage& image, QPoint centre, bool (*test)(QRgb))
{
    int count = 0;
    for (int x = centre.x() - 10; x <= centre.x() + 10; ++x)
        for (int y = centre.y() - 10; y <= centre.y() + 10; ++y)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

class BoardRenderTest : public BoardViewFixture { };

TEST_F(BoardRenderTest, StonesStarPointsAndHintsLandOnTheirPoints)
{
    open(kPosition);
    numbering.clear();
    ASSERT_TRUE(document.executeCommand(kPreviousPiece)); // back to move 2: move 3 is a hint
    for (bool pictures : {true, false}) {
        SCOPED_TRACE(pictures ? "pictures" : "circles");
        if (view->stonesAsPictures() != pictures)
            view->runCommand(kStonePictures);
        const QImage image = paint();
        EXPECT_TRUE(isBlack(image.pixel(centre({2, 0}))));
        EXPECT_TRUE(isWhite(image.pixel(centre({5, 1}))));
        // A stone fills its cell but not the next one.
        const int c = shown().cell();
        const QPoint quarter(c / 4, c / 4);
        EXPECT_TRUE(isBlack(image.pixel(centre({2, 0}) + quarter)));
        EXPECT_TRUE(isWood(image.pixel(centre({3, 0}) + quarter)));
        for (BoardPoint star : {BoardPoint {4, 4}, BoardPoint {6, 6}, BoardPoint {2, 2}}) {
            const QPoint p = centre(star);
            EXPECT_EQ(image.pixel(p), qRgb(0, 0, 0));
            EXPECT_EQ(image.pixel(p + QPoint(1, 1)), qRgb(0, 0, 0));
            EXPECT_TRUE(isWood(image.pixel(p + quarter)));
        }
        // The hint is a dot of the next stone's colour, well larger than a
        // star point and well smaller than a stone.
        const QPoint hint = centre({3, 7});
        EXPECT_TRUE(isBlack(image.pixel(hint)));
        EXPECT_TRUE(isBlack(image.pixel(hint + QPoint(c / 8, c / 8))));
        EXPECT_TRUE(isWood(image.pixel(hint + quarter)));
    }
}

TEST_F(BoardRenderTest, NumbersFollowTheNumberingBox)
{
    open(kPosition);
    const QPoint black = centre({2, 0});
    numbering.clear();
    EXPECT_EQ(countInNumberBox(paint(), black, isWhite), 0);
    numbering = QStringLiteral("1");
    EXPECT_GT(countInNumberBox(paint(), black, isWhite), 5);
    numbering = QStringLiteral("2");
    EXPECT_EQ(countInNumberBox(paint(), black, isWhite), 0);
    EXPECT_GT(countInNumberBox(paint(), centre({5, 1}), isBlack), 5);
}

TEST_F(BoardRenderTest, TransformedViewDrawsStonesWhereTheyAreShown)
{
    open(kPosition);
    numbering.clear();
    ASSERT_TRUE(document.executeCommand(kRotate90)); // a quarter turn
    const BoardPoint shown = document.board().transformForward({2, 0});
    ASSERT_NE(shown, (BoardPoint {2, 0}));
    const QImage image = paint();
    EXPECT_TRUE(isBlack(image.pixel(centre(shown))));
    EXPECT_TRUE(isWood(image.pixel(centre({2, 0}) + QPoint(5, 5))));
}

TEST_F(BoardRenderTest, SizesColoursAndMarksChangeThePicture)
{
    open("(;SZ[9]SYM[K,0x0000ff][EG]BG[0x00ff00][CC])");
    QImage image = paint();
    // The box mark fills its cell; the grid lines are drawn over it.
    const QPoint box = centre({2, 2});
    EXPECT_EQ(image.pixel(box + QPoint(-10, -10)), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(box + QPoint(0, -10)), qRgb(0, 0, 0));
    // The symbol text sits on its own background box.
    EXPECT_EQ(image.pixel(centre({4, 6}) + QPoint(-10, -10)), qRgb(243, 192, 131));

    view->runCommand(kExtensionShown); // marks hidden
    image = paint();
    EXPECT_TRUE(isWood(image.pixel(box + QPoint(-10, -10))));

    frameDialogs.colours = {QColor(10, 20, 30)};
    view->runCommand(kBoardColour);
    view->runCommand(kSmallBoard); // small: at most the size's own cell, centred
    image = paint();
    EXPECT_EQ(shown().cell(), 16);
    EXPECT_EQ(image.pixel(centre({1, 1}) + QPoint(4, 4)), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(centre({4, 4})), qRgb(0, 0, 0));
    EXPECT_EQ(centre({4, 4}), QPoint(350 - 176 / 2 + 88, 350 - 176 / 2 + 80));
    EXPECT_EQ(image.pixel(shown().left() - 2, 350), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(shown().left() + 2, 350), qRgb(10, 20, 30));
}

TEST_F(BoardRenderTest, LargeBoardFillsThePaneAndIsCentred)
{
    for (const auto& [record, size] : {std::pair {"(;SZ[7])", 7}, {"(;SZ[19])", 19}}) {
        open(record);
        const BoardGeometry g = shown();
        EXPECT_EQ(g.cell(), 700 / (size + 2));
        // Centred: as much room on either side.
        EXPECT_LE(std::abs(g.left() - (700 - g.left() - g.squareSide())), 1);
        EXPECT_LE(std::abs(g.top() - (700 - g.top() - g.squareSide())), 1);
        const QImage image = paint();
        EXPECT_TRUE(isWood(image.pixel(g.left() + 3, g.top() + 3)));
        EXPECT_TRUE(isWood(image.pixel(g.left() + g.squareSide() - 3, g.top() + g.squareSide() - 3)));
    }
}

namespace {

// Black and white in turn along every other row of a 19 by 19 board, so
// that nothing is captured: count moves.
std::string longGame(int count)
{
    std::string sgf = "(;SZ[19]";
    for (int i = 0; i < count; ++i) {
        sgf += i % 2 == 0 ? ";B[" : ";W[";
        sgf += static_cast<char>('a' + i % 19);
        sgf += static_cast<char>('a' + i / 19 * 2);
        sgf += ']';
    }
    return sgf + ")";
}

// How many columns of a stone's middle band hold pixels of the text colour.
int inkWidth(const QImage& image, QPoint centre, int cell, bool (*test)(QRgb))
{
    const int radius = cell * 9 / 20;
    int first = cell;
    int last = -1;
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -cell / 4; dy <= cell / 4; ++dy)
            if (dx * dx + dy * dy < radius * radius && test(image.pixel(centre + QPoint(dx, dy)))) {
                first = std::min(first, dx);
                last = std::max(last, dx);
            }
    return last < first ? 0 : last - first + 1;
}

} // namespace

TEST_F(BoardRenderTest, NumbersOfThreeDigitsFitTheStoneAtEverySize)
{
    open(longGame(161));
    view->runCommand(kStonePictures); // plain circles: only the number is white
    // Move 161 is black (the 160th from 0).
    const BoardPoint last {160 % 19, 160 / 19 * 2};
    ASSERT_EQ(document.goBoard().stoneAt(last.x, last.y), 1);
    for (int size : {kSmallBoard, kMiddleBoard, kLargeBoard}) {
        SCOPED_TRACE(size);
        view->runCommand(size);
        const int c = shown().cell();
        // Three digits take more than half the stone's width.
        EXPECT_GT(inkWidth(paint(), centre(last), c, isWhite), c / 2);
    }
}

TEST_F(BoardRenderTest, TheLastMoveIsMarkedWhereItShowsNoNumber)
{
    open(kPosition);
    view->runCommand(kStonePictures);
    numbering.clear();
    const int c = shown().cell();
    // Move 3, the current node, is black with a white ring; move 1 has none.
    QImage image = paint();
    EXPECT_GT(inkWidth(image, centre({3, 7}), c, isWhite), c / 3);
    EXPECT_EQ(inkWidth(image, centre({2, 0}), c, isWhite), 0);
    ASSERT_TRUE(document.executeCommand(kPreviousPiece));
    image = paint();
    EXPECT_GT(inkWidth(image, centre({5, 1}), c, isBlack), c / 3);

    // Switched off, the stone is plain, also for the next view made; the
    // switch is on again for the tests after this one.
    ASSERT_TRUE(view->markingLastMove());
    view->runCommand(kMarkLastMove);
    EXPECT_EQ(inkWidth(paint(), centre({5, 1}), c, isBlack), 0);
    EXPECT_FALSE(GoBoardView(document, *this, nullptr).markingLastMove());
    view->runCommand(kMarkLastMove);
    EXPECT_TRUE(GoBoardView(document, *this, nullptr).markingLastMove());
    EXPECT_GT(inkWidth(paint(), centre({5, 1}), c, isBlack), c / 3);
}

TEST_F(BoardRenderTest, CopyPutsTheBoardSquareOnTheClipboard)
{
    open(kPosition);
    QGuiApplication::clipboard()->clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(view.get(), &copy);
    const QImage copied = QGuiApplication::clipboard()->image();
    const BoardGeometry g = shown();
    const int side = g.squareSide();
    ASSERT_EQ(copied.size(), QSize(side, side));
    const QImage painted = paint();
    const QPoint corner(g.left(), g.top());
    for (QPoint p : {centre({2, 0}), centre({4, 4}), corner + QPoint(side - 1, side - 1)})
        EXPECT_EQ(copied.pixel(p - corner), painted.pixel(p));
}

TEST_F(BoardRenderTest, StandardMarksAreDrawnAndLeaveTheNumbersReadable)
{
    const std::string stones = "(;SZ[9];B[cc]";
    auto cellInk = [this](const QImage& image, BoardPoint point, int from, int to, bool (*test)(QRgb)) {
        const int c = shown().cell();
        int count = 0;
        for (int dx = -c / 2 + 2; dx < c / 2 - 1; ++dx)
            for (int dy = -c / 2 + 2; dy < c / 2 - 1; ++dy) {
                const int distance = std::max(std::abs(dx), std::abs(dy));
                if (distance >= c * from / 100 && distance < c * to / 100)
                    count += test(image.pixel(centre(point) + QPoint(dx, dy))) ? 1 : 0;
            }
        return count;
    };
    open(stones + ")");
    const QImage plain = paint();
    open(stones + "TR[cc][ee]CR[ff]MA[gg]SQ[fg][gf]LB[gc:A][cg:B])");
    const QImage marked = paint();
    // Every mark on an empty point adds ink to its cell (away from the lines).
    for (BoardPoint p :
        {BoardPoint {4, 4}, BoardPoint {5, 5}, BoardPoint {6, 6}, BoardPoint {2, 6}, BoardPoint {6, 2}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_GT(cellInk(marked, p, 10, 45, isBlack), cellInk(plain, p, 10, 45, isBlack) + 5);
    }
    // On the numbered stone the mark sits beside the number: the number's
    // middle is as it was, and there is more white ink on the stone.
    EXPECT_EQ(cellInk(marked, {2, 2}, 0, 12, isWhite), cellInk(plain, {2, 2}, 0, 12, isWhite));
    EXPECT_GT(cellInk(marked, {2, 2}, 0, 45, isWhite), cellInk(plain, {2, 2}, 0, 45, isWhite) + 5);
}
