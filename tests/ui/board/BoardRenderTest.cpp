#include "board/CommandIds.h"
#include "document/CommandIds.h"
#include "ui/board/BoardViewFixture.h"
#include "ui/common/CommandIds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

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
        EXPECT_TRUE(isBlack(image.pixel(centre({2, 0}) + QPoint(9, 9))));
        EXPECT_TRUE(isWood(image.pixel(centre({3, 0}) + QPoint(5, 5))));
        for (BoardPoint star : {BoardPoint {4, 4}, BoardPoint {6, 6}, BoardPoint {2, 2}}) {
            const QPoint c = centre(star);
            EXPECT_EQ(image.pixel(c), qRgb(0, 0, 0));
            EXPECT_EQ(image.pixel(c + QPoint(1, 1)), qRgb(0, 0, 0));
            EXPECT_TRUE(isWood(image.pixel(c + QPoint(2, 2))));
        }
        // The hint is a small dot of the next stone's colour.
        const QPoint hint = centre({3, 7});
        EXPECT_TRUE(isBlack(image.pixel(hint)));
        EXPECT_TRUE(isWood(image.pixel(hint + QPoint(5, 5))));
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
    view->runCommand(kSmallBoard); // small
    image = paint();
    EXPECT_EQ(image.pixel(centre({1, 1}) + QPoint(4, 4)), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(centre({4, 4})), qRgb(0, 0, 0));
    EXPECT_EQ(centre({4, 4}), QPoint(88, 80));
    EXPECT_EQ(image.pixel(BoardGeometry(0, 9).squareSide() + 2, 5), qRgb(255, 255, 255));
}

TEST_F(BoardRenderTest, CopyPutsTheBoardSquareOnTheClipboard)
{
    open(kPosition);
    QGuiApplication::clipboard()->clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(view.get(), &copy);
    const QImage copied = QGuiApplication::clipboard()->image();
    const int side = BoardGeometry(BoardGeometry::kLarge, 9).squareSide();
    ASSERT_EQ(copied.size(), QSize(side, side));
    const QImage painted = paint();
    for (QPoint p : {centre({2, 0}), centre({4, 4}), QPoint(side - 1, side - 1)})
        EXPECT_EQ(copied.pixel(p), painted.pixel(p));
}
