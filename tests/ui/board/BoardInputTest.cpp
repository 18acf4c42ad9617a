/*
 * Drives a GoBoardView through the fixture's click and key helpers and checks the game tree it
 * edits. The tests cover placing stones and their colours, stepping back, deleting, mapping clicks
 * through a rotated view, read-only navigation by hints, symbol marks and choosing the board size.
 * Each test starts from the empty tree made in the fixture constructor.
 */
#include "board/CommandIds.h"
#include "document/CommandIds.h"
#include "record/TagTable.h"
#include "ui/board/BoardViewFixture.h"
#include "ui/common/CommandIds.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace CommandId;

class BoardInputTest : public BoardViewFixture {
protected:
    BoardInputTest() { document.newDocument(); }
};

// The first click plays black (colour 0). A click on an occupied point adds no move. With Shift,
// the right button plays white and the left button plays black, whatever the turn. Without Shift,
// the right button steps back from move 3 to move 2.
TEST_F(BoardInputTest, ClicksPlaceStonesAndTheRightButtonStepsBack)
{
    click({2, 3});
    ASSERT_TRUE(currentMove());
    EXPECT_EQ(currentMove()->x, 2);
    EXPECT_EQ(currentMove()->y, 3);
    EXPECT_EQ(currentMove()->color, 0);
    EXPECT_TRUE(document.isModified());

    click({2, 3}); // occupied
    EXPECT_EQ(currentMove()->moveNumber, 1);
    click({4, 4}, Qt::RightButton, true);
    EXPECT_EQ(currentMove()->color, 1);
    EXPECT_EQ(currentMove()->moveNumber, 2);
    click({5, 5}, Qt::LeftButton, true); // Shift: black, although black moved last but one
    EXPECT_EQ(currentMove()->color, 1 - 1);

    // Hints are cleared first, so front() is the first notification sent by the step back.
    host.hints.clear();
    click({0, 0}, Qt::RightButton);
    EXPECT_EQ(currentMove()->moveNumber, 2);
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.front().kind, kUpdatePoint);
    EXPECT_EQ(host.hints.front().first, 5);
}

// Each of the two keys deletes one move, so three moves become one and move 1 is current.
TEST_F(BoardInputTest, DeleteAndBackspaceDeleteTheCurrentPiece)
{
    click({2, 3});
    click({5, 5});
    click({6, 6});
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &press);
    }
    EXPECT_EQ(countMoves(document.root()), 1);
    EXPECT_EQ(currentMove()->moveNumber, 1);
}

TEST_F(BoardInputTest, ClicksMapBackThroughTheViewTransformation)
{
    click({0, 0});
    ASSERT_TRUE(document.executeCommand(kRotate90));
    const BoardPoint shown {3, 16};
    click(shown);
    const BoardPoint stored = document.board().transformInverse(shown);
    // The rotation must move the clicked point, or the stored and shown coordinates could not be
    // told apart.
    ASSERT_NE(stored, shown);
    EXPECT_EQ(currentMove()->x, stored.x);
    EXPECT_EQ(currentMove()->y, stored.y);
}

// With edit mode off, a click on an empty point adds nothing. A click on the next move's hint
// advances to it, and the tree keeps its two moves.
TEST_F(BoardInputTest, ReadOnlyClicksOnlyFollowHints)
{
    click({2, 3});
    click({5, 5});
    ASSERT_TRUE(document.executeCommand(kPreviousPiece));
    document.setEditMode(false);
    click({9, 9});
    EXPECT_EQ(currentMove()->moveNumber, 1);
    click({5, 5}); // the hint of move 2
    EXPECT_EQ(currentMove()->moveNumber, 2);
    EXPECT_EQ(countMoves(document.root()), 2);
}

// The three commands turn on marks, text input and symbol mode. A click then adds a SYM mark at
// the stored point instead of a move.
TEST_F(BoardInputTest, SymbolModeMarksTheClickedPointAsShown)
{
    click({0, 0});
    ASSERT_TRUE(document.executeCommand(kRotate180)); // half a turn
    document.setModified(false);
    for (int command : {kExtensionShown, kTextInput, kSymbolMode})
        view->runCommand(command);
    symbolText = QStringLiteral("甲");

    const BoardPoint shown {2, 5};
    click(shown);
    const BoardPoint stored = document.board().transformInverse(shown);
    EXPECT_TRUE(hasMark(document.current(), "SYM", markPoint(stored.x, stored.y)));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(countMoves(document.root()), 1);
    EXPECT_EQ(paint().pixel(centre(shown) + QPoint(-10, -10)), qRgb(243, 192, 131));

    // Under the half turn, the shown point (7, 7) is stored at the mirrored (11, 11). A text with
    // a comma is refused with one question dialog, and no mark is added.
    symbolText = QStringLiteral("a,b");
    click({7, 7});
    EXPECT_FALSE(hasMark(document.current(), "SYM", markPoint(11, 11)));
    ASSERT_EQ(frameDialogs.questions.size(), 1u);
    EXPECT_EQ(frameDialogs.questions[0], "Symbol: A symbol text cannot contain a comma.");
}

// The size commands stay enabled only while the tree is empty. A chosen size is written as the
// root's SZ tag, and a move on (34, 34) is only possible after the 35-line size.
TEST_F(BoardInputTest, BoardSizeIsChosenOnlyForAnEmptyTreeAndKeptInTheRecord)
{
    ASSERT_TRUE(view->commandState(kBoardSize13).enabled);
    view->runCommand(kBoardSize13);
    EXPECT_EQ(view->boardSize(), 13);
    EXPECT_TRUE(view->commandState(kBoardSize13).checked);
    EXPECT_EQ(readTagValues(document.root(), "SZ"), std::vector<std::string> {"13"});
    view->runCommand(kBoardSize35);
    EXPECT_EQ(document.goBoard().getWidth(), 35);
    click({34, 34});
    EXPECT_EQ(currentMove()->x, 34);
    EXPECT_FALSE(view->commandState(kBoardSize19).enabled);

    // Saved and read again, the record keeps its size.
    ASSERT_TRUE(document.saveAs(folder.path() / "sized.sgf"));
    ASSERT_TRUE(document.openDocument(folder.path() / "sized.sgf"));
    EXPECT_EQ(document.goBoard().getWidth(), 35);
}
