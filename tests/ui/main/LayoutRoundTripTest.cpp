/*
 * Checks that the window layout survives a restart on the same settings folder: which bars are
 * hidden and where each tool window sits. restart stops the program, rebuilds the settings object
 * from the files left in the folder and starts again, so what is checked afterwards came from
 * disk. The tests also cover three more cases. A saved layout is ignored when a different game
 * type is stored. The reset command returns tool windows to their default rectangles. Tool windows
 * hide along with a minimised main window but keep their shown mark.
 */
#include "config/SettingsIni.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"
#include "ui/main/BaseStatusBar.h"
#include "ui/main/BaseToolBar.h"

using namespace CommandId;

namespace {

// The command numbers that toggle the Find tool bar and the Go status bar; run takes them as plain
// integers.
constexpr int kFindBar = 707;
constexpr int kGoStatusBar = 728;

// Joins position and size into one rectangle so a placement is compared in a single check.
QRect placement(BaseToolDialog& dialog)
{
    return QRect(dialog.pos(), dialog.size());
}

} // namespace

class LayoutRoundTripTest : public AppFixture {
protected:
    // Ends the program and starts it again on the same settings files.
    void restart()
    {
        stop();
        // The old settings object is destroyed before the new one is built from the same folder.
        settings.reset();
        settings = std::make_unique<IniSettings>(folder.path());
        ASSERT_TRUE(start());
    }
};

TEST_F(LayoutRoundTripTest, BarLayoutIsRestoredAfterANormalClose)
{
    ASSERT_TRUE(start());
    // Running each toggle once hides a bar that is shown by default, while the File bar and the
    // Basic status bar stay as they are.
    ASSERT_TRUE(run(kFindBar));
    ASSERT_TRUE(run(kGoStatusBar));
    restart();
    CBaseMainFrame& frame = app->mainFrame();
    EXPECT_TRUE(frame.toolBar("Find")->isHidden());
    EXPECT_TRUE(frame.statusBarOf(StatusBar::Go)->isHidden());
    EXPECT_FALSE(frame.toolBar("File")->isHidden());
    EXPECT_FALSE(frame.statusBarOf(StatusBar::Basic)->isHidden());

    // A layout saved by another kind of editor is not used.
    stop();
    // Stores a different game type in the user settings, which main redirects to a private store;
    // on the next start both bars are shown again.
    QSettings(QStringLiteral("Editor"), QStringLiteral("Editor"))
        .setValue(QStringLiteral("LastGame/GameType"), 1);
    ASSERT_TRUE(start());
    EXPECT_FALSE(app->mainFrame().toolBar("Find")->isHidden());
    EXPECT_FALSE(app->mainFrame().statusBarOf(StatusBar::Go)->isHidden());
}

TEST_F(LayoutRoundTripTest, ToolWindowsKeepTheirRectangleInTheSettingsFile)
{
    ASSERT_TRUE(start());
    BaseToolDialog& console = app->mainFrame().toolDialog(ToolWindow::Console);
    EXPECT_TRUE(console.isHidden());
    // The default rectangle, before the window has been moved or resized.
    EXPECT_EQ(placement(console), QRect(10, 10, 300, 300));
    EXPECT_EQ(console.windowTitle(), "Console Dialog");

    ASSERT_TRUE(run(kConsoleDialog));
    EXPECT_TRUE(console.isVisible() && console.isMarkedShown());
    console.move(123, 45);
    console.resize(210, 160);
    // Lets the move and resize events arrive so the settings object holds the new rectangle before
    // it is read.
    settle();
    EXPECT_EQ(settingsIni().consoleDialog.left.integer(), 123);
    EXPECT_EQ(settingsIni().consoleDialog.height.integer(), 160);

    restart();
    // After the restart the file also holds a Replay section, although that window was never
    // opened.
    const std::string file = folder.read("EditorSettings.ini");
    EXPECT_NE(file.find("[ConsoleDialog]"), std::string::npos) << file;
    EXPECT_NE(file.find("Left=123"), std::string::npos) << file;
    EXPECT_NE(file.find("[ReplayDialog]"), std::string::npos) << file;
    BaseToolDialog& again = app->mainFrame().toolDialog(ToolWindow::Console);
    EXPECT_EQ(placement(again), QRect(123, 45, 210, 160));
    // The window was visible before the restart but starts hidden: only its rectangle is restored,
    // not whether it was shown.
    EXPECT_TRUE(again.isHidden());

    ASSERT_TRUE(run(kResetToolDialogs));
    EXPECT_EQ(placement(again), QRect(10, 10, 300, 300));
    // Reset also puts the Replay window back at the origin with a size of 1024 by 768.
    EXPECT_EQ(placement(app->mainFrame().toolDialog(ToolWindow::Replay)), QRect(0, 0, 1024, 768));
    EXPECT_EQ(settingsIni().consoleDialog.left.integer(), 10);
}

TEST_F(LayoutRoundTripTest, ToolWindowsFollowTheMainWindowUnlessClosed)
{
    ASSERT_TRUE(start());
    CBaseMainFrame& frame = app->mainFrame();
    BaseToolDialog& console = frame.toolDialog(ToolWindow::Console);
    BaseToolDialog& replay = frame.toolDialog(ToolWindow::Replay);
    ASSERT_TRUE(run(kConsoleDialog));
    ASSERT_TRUE(run(kReplayDialog));
    // Closing the window clears its shown mark, which decides whether it returns when the main
    // window is restored.
    replay.close();
    EXPECT_FALSE(replay.isMarkedShown());

    // (The headless platform turns a minimised window back at once, so the
    // state is checked before it can.)
    frame.setWindowState(Qt::WindowMinimized);
    // Minimising hides the console but keeps its mark. Restoring brings back only marked windows,
    // so Replay stays hidden.
    EXPECT_TRUE(console.isHidden());
    EXPECT_TRUE(console.isMarkedShown());
    frame.setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(console.isHidden());
    EXPECT_TRUE(replay.isHidden());
}
