/*
 * Starts the program on a record with an engine, runs the job-level search from its toolbar action
 * and follows the run to its end. While the run is active, the run command must be disabled and
 * the pause command enabled. When it ends, the status panes must report it finished with a winner
 * and a job count. The outline must also have gained items, the user's current node must be
 * unchanged and the run command must be enabled again.
 */
#include "joblevel/CommandIds.h"
#include "ui/main/EngineAppFixture.h"
#include "ui/tree/GoTreeView.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QImage>

using namespace CommandId;

using JobLevelWindowTest = EngineAppFixture;

TEST_F(JobLevelWindowTest, TheToolBarRunsASearchThatGrowsTheOutlineAndCountsItsJobs)
{
    // The record opens at its last move, so the node taken as root here is the current move and
    // has no child yet.
    ASSERT_TRUE(startWithEngine({record("forced.sgf", forcedRecord())}));
    BaseNode* root = document().current();
    ASSERT_TRUE(root->isMove());
    ASSERT_EQ(root->down, nullptr) << "the record opens at its last move";
    GoTreeView& tree = app->mainFrame().treeView();
    // The item count before the run, against which the growth of the outline is checked at the
    // end.
    const int before = countItems(*tree.model());

    QAction* runAction = commands().action(kRunJobLevel);
    // Lets pending events run so the action's enabled state is current before it is read and
    // triggered.
    settle();
    ASSERT_TRUE(runAction->isEnabled());
    runAction->trigger();
    // The command says so before the event loop runs again; this record's
    // few dozen jobs may all be answered before a later look.
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).startsWith("JL-MCTS running"))
        << app->mainFrame().statusPaneText(StatusBar::Go, 0).toStdString();
    EXPECT_FALSE(commands().state(kRunJobLevel).enabled) << "one run at a time";
    EXPECT_TRUE(commands().state(kPauseJobLevel).enabled);

    // EDITOR_GRAB_RUN names a picture of the window in the middle of the run.
    if (const char* picture = std::getenv("EDITOR_GRAB_RUN")) {
        // The wait ends after the first new position or when the run has stopped, so a run that
        // finishes quickly cannot hold the test here.
        waitFor([this] {
            return app->jobLevel().progress().positionsCreated >= 1 || !app->jobLevel().isRunning();
        });
        app->mainFrame().resize(1000, 800);
        settle();
        app->mainFrame().grab().save(QString::fromUtf8(picture), "PNG");
    }
    waitForTheRunToEnd();
    ASSERT_FALSE(app->jobLevel().isRunning());
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).startsWith("JL-MCTS finished"))
        << app->mainFrame().statusPaneText(StatusBar::Go, 0).toStdString();
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).endsWith("White wins"));
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Basic, 0).startsWith("Doing#: 0 Total Jobs#: "));
    EXPECT_EQ(document().current(), root) << "the user's place is kept";
    EXPECT_GT(countItems(*tree.model()), before) << "the outline shows the new moves";
    EXPECT_TRUE(runAction->isEnabled()) << "the ended run frees the command";
}
