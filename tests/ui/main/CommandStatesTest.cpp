/*
 * Drives the whole application through its command registry and checks, after commands, that the
 * registry's enabled and checked answers match the QAction the menus show. The tests cover
 * document-driven states (edit mode, navigation, board size, display toggles), commands with no
 * handler, the toolbars menu that numbers groups and bars, and the auto-save interval dialog with
 * its setting and timer. The first three tests call settle after start so scheduled refreshes have
 * updated the actions before any state is read.
 */
#include "board/CommandIds.h"
#include "document/CommandIds.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"
#include "ui/main/BaseStatusBar.h"
#include "ui/main/BaseToolBar.h"

#include <QAction>

using namespace CommandId;

namespace {

struct Expected {
    int id;
    bool enabled;
    bool checked;
};

// The registry's answer and what the action shows must agree.
void expectStates(CommandRegistry& commands, std::initializer_list<Expected> expected)
{
    for (const Expected& e : expected) {
        // Each failure is tagged with the command id, since one call checks several commands.
        SCOPED_TRACE(e.id);
        const CommandState state = commands.state(e.id);
        EXPECT_EQ(state.enabled, e.enabled);
        EXPECT_EQ(state.checked, e.checked);
        QAction* action = commands.action(e.id);
        EXPECT_EQ(action->isEnabled(), e.enabled);
        EXPECT_EQ(action->isChecked(), e.checked);
    }
}

} // namespace

class CommandStatesTest : public AppFixture { };

TEST_F(CommandStatesTest, StatesFollowTheDocumentAfterEveryCommand)
{
    ASSERT_TRUE(start());
    settle();
    // A new document: edit mode, nothing to navigate, any board size.
    expectStates(commands(),
        {{kEditMode, true, true}, {kSave, true, false}, {kFirstMove, false, false},
            {kNextPiece, false, false}, {kBoardSize9, true, false}, {kBoardSize19, true, true},
            {kStonePictures, true, true}});

    ASSERT_TRUE(run(kEditMode));
    expectStates(commands(), {{kEditMode, true, false}});
    // Leaving edit mode also changes the third pane of the basic status bar.
    EXPECT_EQ(app->mainFrame().statusPaneText(StatusBar::Basic, 2), "Mode: Read Only");

    ASSERT_TRUE(run(kBoardSize9));
    expectStates(commands(), {{kBoardSize9, true, true}, {kBoardSize19, true, false}});

    // The chosen size is a change to the record: opening another one offers
    // to save it first.
    dialogs->answers = {MessageAnswer::No};
    // The only scripted answer, No, goes to the question about saving Untitled, and the record
    // then opens.
    ASSERT_TRUE(app->openFile(record("a.sgf", kShortGame)));
    ASSERT_FALSE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->questions.back(), "Editor: Save changes to Untitled?");
    settle();
    // An opened record: read only, positioned on its last move, sizes
    // fixed, marks shown.
    expectStates(commands(),
        {{kEditMode, true, false}, {kFirstMove, true, false}, {kNextPiece, false, false},
            {kBoardSize9, false, true}, {kBoardSize19, false, false}, {kExtensionShown, true, true}});

    ASSERT_TRUE(run(kFirstMove));
    // From the first move there is a next one, so kNextPiece becomes enabled.
    expectStates(commands(), {{kNextPiece, true, false}});

    ASSERT_TRUE(run(kStonePictures));
    ASSERT_TRUE(run(kExtensionShown));
    expectStates(commands(), {{kStonePictures, true, false}, {kExtensionShown, true, false}});
}

TEST_F(CommandStatesTest, CommandsNobodyHandlesStayDisabledAndDoNotRun)
{
    ASSERT_TRUE(start());
    settle();
    // None of these ids has a handler in this window, so each must be disabled, execute must
    // return false and the action must agree.
    for (int id : {kCopy, kCut, kPaste, kUndo, kDebugButton, kFindButton1, kMySqlHasPosition,
             kSingleThreadSettings, kShowBorder, kNumberingMode, kGridRange}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(commands().state(id).enabled);
        EXPECT_FALSE(run(id));
        EXPECT_FALSE(commands().action(id)->isEnabled());
    }
}

TEST_F(CommandStatesTest, ToolbarsMenuTogglesGroupsAndBarsAndShowsTheirState)
{
    ASSERT_TRUE(start());
    settle();
    CBaseMainFrame& frame = app->mainFrame();
    // Numbers in byte order of the group names: "File Group" is 704 with
    // File, Debug and Find after it; the Go group comes last, up to 729.
    EXPECT_EQ(commands().action(704)->text(), "File Group");
    EXPECT_EQ(commands().action(707)->text(), "Find");
    EXPECT_EQ(commands().action(725)->text(), "go");
    EXPECT_EQ(commands().action(729)->text(), "show");
    // 729 is the last menu number, so 730 has no action at all.
    EXPECT_EQ(commands().findAction(730), nullptr);

    BaseToolBar* find = frame.toolBar("Find");
    ASSERT_TRUE(find);
    // Toggling the group while all of its bars are shown hides all three, and both the group and
    // the File bar then read unchecked.
    ASSERT_TRUE(run(704));
    EXPECT_TRUE(find->isHidden() && frame.toolBar("File")->isHidden() && frame.toolBar("Debug")->isHidden());
    expectStates(commands(), {{704, true, false}, {705, true, false}});

    ASSERT_TRUE(run(704));
    // The second 704 shows all again; 707 then hides only Find, so the group reads unchecked while
    // File stays checked.
    ASSERT_TRUE(run(707));
    EXPECT_TRUE(find->isHidden());
    expectStates(commands(), {{704, true, false}, {705, true, true}, {707, true, false}});
    // With one bar hidden, the group toggle shows it rather than hiding the others.
    ASSERT_TRUE(run(704));
    EXPECT_FALSE(find->isHidden());
    expectStates(commands(), {{704, true, true}});

    // The status bars are in the menu too.
    ASSERT_TRUE(run(728));
    // 728 is the Go status bar's item, so running it hides that bar.
    EXPECT_TRUE(frame.statusBarOf(StatusBar::Go)->isHidden());
}

TEST_F(CommandStatesTest, AutoSaveOptionsChangeTheSettingAndRestartTheTimer)
{
    ASSERT_TRUE(start());
    GoMainFrame& frame = app->mainFrame();
    EXPECT_TRUE(frame.backupTimerActive());
    EXPECT_EQ(frame.backupTimerSeconds(), 30);

    // The first dialog is cancelled through nullopt and the second returns 90.
    dialogs->intervals = {std::nullopt, 90};
    ASSERT_TRUE(run(kAutoSaveOptions));
    // A cancelled dialog keeps the timer at 30 seconds and leaves the setting unchanged.
    EXPECT_EQ(frame.backupTimerSeconds(), 30);
    EXPECT_FALSE(settingsIni().autoSaveTime.isDirty());
    ASSERT_TRUE(run(kAutoSaveOptions));
    // Both dialogs were offered 30, because the cancel did not change the stored interval.
    EXPECT_EQ(dialogs->shownIntervals, (std::vector<int> {30, 30}));
    EXPECT_EQ(frame.backupTimerSeconds(), 90);
    EXPECT_EQ(settingsIni().autoSaveTime.integer(), 90);

    // The app goes before the settings, as in the fixture's destructor; the file is read only
    // after both are gone, when the new interval has been written.
    app.reset();
    settings.reset();
    EXPECT_NE(folder.read("EditorSettings.ini").find("Auto save time=90"), std::string::npos);
}
