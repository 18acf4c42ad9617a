// The board, the panes and the commands as the user reaches them: mouse,
// keys and wheel go to the main window, not to a widget on its own.
#include "document/CommandIds.h"
#include "record/TagTable.h"
#include "ui/board/GoBoardView.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"
#include "ui/main/BaseStatusBar.h"
#include "ui/panes/BaseTabWindow.h"
#include "ui/panes/CommentWindow.h"
#include "ui/panes/TagDisplayWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

using namespace CommandId;

namespace {

// Closes any pop-up menu that opens while it lives and counts them, so that
// a menu taking a click fails the test instead of waiting for the user.
class PopupWatch {
public:
    PopupWatch()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++shown;
                popup->close();
            }
        });
        timer_.start();
    }
    int shown = 0;

private:
    QTimer timer_;
};

const MoveNode* asMove(const BaseNode* node)
{
    return node && node->isMove() ? static_cast<const MoveNode*>(node) : nullptr;
}

} // namespace

class MainWindowInputTest : public AppFixture {
protected:
    void startWith(const std::string& sgf)
    {
        ASSERT_TRUE(start({record("game.sgf", sgf)}));
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        settle();
    }
    GoMainFrame& frame() { return app->mainFrame(); }
    QWindow* window() { return frame().windowHandle(); }
    // Where a point of the record is on the window.
    QPoint onWindow(BoardPoint point)
    {
        GoBoardView& view = frame().boardView();
        const BoardGeometry::Pixel p
            = view.shownGeometry().centre(document().board().transformForward(point));
        return view.mapTo(&frame(), QPoint(p.x, p.y));
    }
    void click(BoardPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window(), button, modifiers, onWindow(point));
        settle();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window(), static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    int moveNumber() const
    {
        const MoveNode* move = asMove(app->document().current());
        return move ? move->moveNumber : 0;
    }
};

TEST_F(MainWindowInputTest, RightClickOnTheBoardStepsBackAndShiftRightClickPlaysWhite)
{
    startWith(kShortGame);
    ASSERT_EQ(moveNumber(), 4);
    PopupWatch popups;
    click({4, 4}, Qt::RightButton);
    EXPECT_EQ(moveNumber(), 3);
    EXPECT_EQ(popups.shown, 0) << "the window's menu took the right button";

    // The edit mode from its menu item's shortcut; then Shift+right plays white.
    EXPECT_FALSE(document().editMode());
    EXPECT_FALSE(commands().action(kPass)->isEnabled());
    key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(document().editMode());
    EXPECT_TRUE(commands().action(kEditMode)->isChecked());
    click({4, 4}, Qt::RightButton, Qt::ShiftModifier);
    const MoveNode* played = asMove(document().current());
    ASSERT_TRUE(played);
    EXPECT_EQ(played->color, 1);
    EXPECT_EQ(played->x, 4);
    EXPECT_EQ(played->y, 4);
    EXPECT_EQ(popups.shown, 0);

    // Black passes from the menu.
    commands().action(kPass)->trigger();
    settle();
    const MoveNode* pass = asMove(document().current());
    ASSERT_TRUE(pass);
    EXPECT_TRUE(pass->isPass());
    EXPECT_EQ(pass->color, 0);

    // Outside the board the window's menu is still there.
    QTest::mouseClick(
        window(), Qt::RightButton, {}, frame().statusBarOf(StatusBar::Basic)->geometry().center());
    settle();
    EXPECT_EQ(popups.shown, 1);
}

TEST_F(MainWindowInputTest, KeysAndTheWheelMoveThroughTheRecord)
{
    // Move 1, then three variations for move 2.
    startWith("(;SZ[9];B[cc](;W[gg];B[cg])(;W[gc])(;W[ee]))");
    click({8, 8}, Qt::LeftButton); // read only: only gives the board the focus
    ASSERT_TRUE(frame().boardView().hasFocus());
    ASSERT_EQ(moveNumber(), 1);

    key(Qt::Key_Left);
    EXPECT_EQ(moveNumber(), 0);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_EQ(moveNumber(), 2);
    EXPECT_EQ(asMove(document().current())->x, 6);
    EXPECT_EQ(asMove(document().current())->y, 6);
    key(Qt::Key_Down);
    EXPECT_EQ(asMove(document().current())->x, 6);
    EXPECT_EQ(asMove(document().current())->y, 2);
    key(Qt::Key_Down);
    EXPECT_EQ(asMove(document().current())->x, 4);
    key(Qt::Key_Up);
    EXPECT_EQ(asMove(document().current())->x, 6);
    key(Qt::Key_Home); // the first move of the line, then the root
    EXPECT_EQ(moveNumber(), 1);
    key(Qt::Key_Home);
    EXPECT_EQ(moveNumber(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(moveNumber(), 2);

    // The wheel over the board: towards the user goes forward, away back.
    const QPoint at = onWindow({4, 4});
    QWidget* under = frame().childAt(at);
    ASSERT_EQ(under, &frame().boardView());
    auto wheel = [&](int delta) {
        QWheelEvent event(under->mapFrom(&frame(), at), frame().mapToGlobal(at), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &event);
        settle();
    };
    key(Qt::Key_Home);
    wheel(-240);
    EXPECT_EQ(moveNumber(), 2);
    wheel(60);
    EXPECT_EQ(moveNumber(), 2) << "half a notch is no step";
    wheel(60);
    EXPECT_EQ(moveNumber(), 1);
}

TEST_F(MainWindowInputTest, SaveFollowsTheModifiedFlagAfterCommentAndTagsEdits)
{
    startWith(kShortGame);
    key(Qt::Key_E, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(commands().action(kSave)->isEnabled()) << "nothing to save yet";

    // Typing in the Comment pane.
    CEditExtension& box = frame().tabWindow().commentPage().box();
    QTest::mouseClick(window(), Qt::LeftButton, {}, box.mapTo(&frame(), box.rect().center()));
    ASSERT_TRUE(box.hasFocus());
    for (char c : std::string("good shape"))
        QTest::keyClick(window(), c);
    settle();
    EXPECT_EQ(frame().windowTitle(), "game.sgf * - Editor");
    EXPECT_TRUE(commands().action(kSave)->isEnabled());

    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(folder.read("game.sgf").find("C[good shape]"), std::string::npos);
    EXPECT_EQ(frame().windowTitle(), "game.sgf - Editor");
    EXPECT_FALSE(commands().action(kSave)->isEnabled());

    // A value changed on the Tags page of the root: stored when another row
    // is selected.
    document().goToNode(document().root(), true, false);
    settle();
    TagDisplayWindow& tags = frame().tabWindow().tagsPage();
    QTreeWidget& list = tags.list();
    int black = -1;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        if (list.topLevelItem(row)->text(0) == "PB")
            black = row;
    ASSERT_GE(black, 0);
    list.setCurrentItem(list.topLevelItem(black));
    tags.editBox().setPlainText(QStringLiteral("Kuro 9p"));
    list.setCurrentItem(list.topLevelItem(black == 0 ? 1 : 0));
    settle();
    EXPECT_EQ(frame().windowTitle(), "game.sgf * - Editor");
    EXPECT_TRUE(commands().action(kSave)->isEnabled());
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(folder.read("game.sgf").find("PB[Kuro 9p]"), std::string::npos);
}

TEST_F(MainWindowInputTest, SaveAsSuggestsTheFileNameInTheRecordsFolder)
{
    startWith(kShortGame);
    document().setModified(true);
    ASSERT_TRUE(run(kSaveAs));
    ASSERT_EQ(dialogs->suggestedSaveFiles.size(), 1u);
    EXPECT_EQ(dialogs->suggestedSaveFiles[0], documentFile());
    EXPECT_FALSE(dialogs->suggestedSaveFiles[0].contains(QLatin1Char('*')));

    dialogs->answers = {MessageAnswer::No};
    ASSERT_TRUE(run(kNew));
    ASSERT_TRUE(run(kSave));
    ASSERT_EQ(dialogs->suggestedSaveFiles.size(), 2u);
    EXPECT_EQ(dialogs->suggestedSaveFiles[1], "Untitled.sgf");
}

namespace {

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 90;
}

// Dark pixels in the square of a cell around a window point.
int darkPixelsAround(const QImage& image, QPoint centre, int cell)
{
    int count = 0;
    for (int x = centre.x() - cell / 3; x <= centre.x() + cell / 3; ++x)
        for (int y = centre.y() - cell / 3; y <= centre.y() + cell / 3; ++y)
            count += isDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(MainWindowInputTest, OnASmallScreenTheBoardFitsItsPaneCentredWithLabelsAndStones)
{
    // One board per size, each with a black stone on its last line.
    for (const auto& [sgf, size] : {std::pair {"(;SZ[7];B[ag])", 7}, {"(;SZ[9];B[ai])", 9},
             {"(;SZ[13];B[am])", 13}, {"(;SZ[19];B[as])", 19}}) {
        SCOPED_TRACE(size);
        startWith(sgf);
        frame().resize(1024, 768);
        settle();
        GoBoardView& view = frame().boardView();
        const BoardGeometry g = view.shownGeometry();
        const QRect square = QRect(g.left(), g.top(), g.squareSide(), g.squareSide());
        // The whole board square is inside the view, the view inside the
        // window, and the square is centred with the larger side filled.
        EXPECT_TRUE(view.rect().contains(square)) << g.squareSide();
        const QRect viewOnWindow(view.mapTo(&frame(), QPoint(0, 0)), view.size());
        EXPECT_TRUE(frame().rect().contains(viewOnWindow));
        EXPECT_LE(std::abs(square.left() - (view.width() - square.right() - 1)), 1);
        EXPECT_LE(std::abs(square.top() - (view.height() - square.bottom() - 1)), 1);
        EXPECT_GT(g.squareSide() + g.cell(), std::min(view.width(), view.height()));

        const QImage grabbed = frame().grab().toImage();
        const int c = g.cell();
        // The stone at the lower left (beside its number), the label "A"
        // below it and the row number of the top line left of the grid.
        const QPoint stone = onWindow({0, size - 1});
        EXPECT_TRUE(isDark(grabbed.pixel(stone + QPoint(-c * 3 / 10, 0))));
        EXPECT_TRUE(isDark(grabbed.pixel(stone + QPoint(c * 3 / 10, 0))));
        EXPECT_GT(darkPixelsAround(grabbed, stone + QPoint(0, c), c), 3);
        EXPECT_GT(darkPixelsAround(grabbed, onWindow({0, 0}) - QPoint(c, 0), c), 3);
        // Nothing beyond the top line but the wood.
        EXPECT_EQ(darkPixelsAround(grabbed, onWindow({size / 2, 0}) - QPoint(0, c * 2 / 3), c / 2), 0);
        stop();
    }
}

TEST_F(MainWindowInputTest, StatusAndCommentTextsAreNotCutOnASmallScreen)
{
    const std::string chat(400, 'x');
    startWith("(;SZ[9];B[cc]C[" + std::string("Black takes the corner, ") + chat + "])");
    frame().resize(1024, 768);
    settle();

    auto* pane0 = frame().statusBarOf(StatusBar::Basic)->findChildren<QLabel*>().value(0);
    ASSERT_TRUE(pane0);
    EXPECT_EQ(pane0->text(), "Doing#: 0 Total Jobs#: 0");
    EXPECT_GE(pane0->contentsRect().width(), pane0->fontMetrics().horizontalAdvance(pane0->text()));

    // The comment wraps at the box's width instead of running off it.
    CEditExtension& box = frame().tabWindow().commentPage().box();
    ASSERT_TRUE(box.toPlainText().startsWith("Black takes"));
    const QTextBlock first = box.document()->firstBlock();
    ASSERT_TRUE(first.layout());
    EXPECT_GT(first.layout()->lineCount(), 1);
    EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowInputTest, GameInfoEditsTheRootsPropertiesInEditMode)
{
    startWith(kShortGame);
    key(Qt::Key_E, Qt::ControlModifier);
    QString shownBlack;
    // The dialog is modal: filled in and confirmed once it is up.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto field = [&](const char* tag) { return dialog->findChild<QLineEdit*>(QString::fromLatin1(tag)); };
        shownBlack = field("PB")->text();
        field("PB")->setText(QStringLiteral("Kuro 9p"));
        field("KM")->setText(QStringLiteral("6.5"));
        field("RE")->clear();
        dialog->accept();
    });
    commands().action(kGameInfo)->trigger();
    settle();
    EXPECT_EQ(shownBlack, "Kuro");
    BaseNode* root = document().root();
    EXPECT_EQ(readTagValues(root, "PB"), std::vector<std::string> {"Kuro 9p"});
    EXPECT_EQ(readTagValues(root, "KM"), std::vector<std::string> {"6.5"});
    EXPECT_TRUE(readTagValues(root, "RE").empty());
    EXPECT_EQ(readTagValues(root, "PW"), std::vector<std::string> {"Shiro"});
    EXPECT_EQ(frame().statusPaneText(StatusBar::Go, 2), "Black: Kuro 9p");
    EXPECT_TRUE(commands().action(kSave)->isEnabled());
}

TEST_F(MainWindowInputTest, CapturedStonesInTheStatusBarFollowMovesAndEdits)
{
    // White's stone at B9 has one liberty left, at A9; setup stones are no
    // prisoners.
    startWith("(;SZ[9]PB[Kuro Tanaka 9p]PW[Shiro Yamada 9p]RE[W+11.5]AB[ca][bb]AW[ba];W[ii])");
    frame().resize(1024, 768);
    settle();
    auto captures = [&] { return frame().statusPaneText(StatusBar::Go, 5); };
    EXPECT_EQ(captures(), "Captures: Black 0, White 0");
    // The players, the result and the captures are not cut.
    const QList<QLabel*> panes = frame().statusBarOf(StatusBar::Go)->findChildren<QLabel*>();
    ASSERT_GE(panes.size(), 6);
    for (int k = 2; k < 6; ++k) {
        SCOPED_TRACE(panes[k]->text().toStdString());
        EXPECT_TRUE(panes[k]->isVisible());
        EXPECT_GE(
            panes[k]->contentsRect().width(), panes[k]->fontMetrics().horizontalAdvance(panes[k]->text()));
        EXPECT_LE(panes[k]->geometry().right(), frame().statusBarOf(StatusBar::Go)->contentsRect().right());
    }

    key(Qt::Key_E, Qt::ControlModifier);
    click({0, 0}, Qt::LeftButton); // Black takes the stone
    ASSERT_EQ(moveNumber(), 2);
    EXPECT_EQ(captures(), "Captures: Black 1, White 0");
    key(Qt::Key_Left);
    EXPECT_EQ(captures(), "Captures: Black 0, White 0");
    click({0, 1}, Qt::LeftButton); // a second variation without the capture
    ASSERT_EQ(moveNumber(), 2);
    EXPECT_EQ(captures(), "Captures: Black 0, White 0");
    key(Qt::Key_Up);
    ASSERT_EQ(asMove(document().current())->x, 0);
    ASSERT_EQ(asMove(document().current())->y, 0);
    EXPECT_EQ(captures(), "Captures: Black 1, White 0");
    key(Qt::Key_Delete);
    EXPECT_EQ(moveNumber(), 1);
    EXPECT_EQ(captures(), "Captures: Black 0, White 0");
}

TEST_F(MainWindowInputTest, TheLastMoveMarkIsASwitchOfTheViewMenuThatIsRemembered)
{
    startWith(kShortGame);
    QAction* item = commands().action(kMarkLastMove);
    QMenu* view = nullptr;
    for (QAction* menu : frame().menuBar()->actions())
        if (menu->text() == QString::fromUtf8("檢視(&V)"))
            view = menu->menu();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->actions().contains(item));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked()) << "on when nothing was chosen";
    EXPECT_TRUE(frame().boardView().markingLastMove());

    item->trigger();
    settle();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(frame().boardView().markingLastMove());

    stop();
    startWith(kShortGame);
    EXPECT_FALSE(commands().action(kMarkLastMove)->isChecked());
    EXPECT_FALSE(frame().boardView().markingLastMove());
}
