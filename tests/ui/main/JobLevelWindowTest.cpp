#include "joblevel/CommandIds.h"
#include "ui/main/JobLevelAppFixture.h"
#include "ui/tree/GoTreeView.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QElapsedTimer>
#include <QImage>

using namespace CommandId;

namespace {

// Every item the outline can show, opening what is still closed.
int countItems(QAbstractItemModel& model, const QModelIndex& parent = {})
{
    while (model.canFetchMore(parent))
        model.fetchMore(parent);
    int count = model.rowCount(parent);
    for (int row = 0; row < model.rowCount(parent); ++row)
        count += countItems(model, model.index(row, 0, parent));
    return count;
}

} // namespace

class JobLevelWindowTest : public JobLevelAppFixture { };

TEST_F(JobLevelWindowTest, TheToolBarRunsASearchThatGrowsTheOutlineAndCountsItsJobs)
{
    ASSERT_TRUE(startWithEngine({record("forced.sgf", forcedRecord())}));
    BaseNode* root = document().current();
    ASSERT_TRUE(root->isMove());
    ASSERT_EQ(root->down, nullptr) << "the record opens at its last move";
    GoTreeView& tree = app->mainFrame().treeView();
    const int before = countItems(*tree.model());

    QAction* runAction = commands().action(kRunJobLevel);
    settle();
    ASSERT_TRUE(runAction->isEnabled());
    runAction->trigger();
    settle();
    EXPECT_FALSE(runAction->isEnabled()) << "one run at a time";
    EXPECT_TRUE(commands().action(kPauseJobLevel)->isEnabled());

    QElapsedTimer clock;
    clock.start();
    bool sawRunning = false;
    // EDITOR_GRAB_RUN names a picture of the window in the middle of the run.
    const char* picture = std::getenv("EDITOR_GRAB_RUN");
    while (app->jobLevel().isRunning() && clock.elapsed() < 300000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        sawRunning
            = sawRunning || app->mainFrame().statusPaneText(StatusBar::Go, 0).startsWith("JL-MCTS running");
        if (picture && app->jobLevel().progress().positionsCreated >= 1) {
            app->mainFrame().resize(1000, 800);
            settle();
            app->mainFrame().grab().save(QString::fromUtf8(picture), "PNG");
            picture = nullptr;
        }
    }
    ASSERT_FALSE(app->jobLevel().isRunning());
    settle();
    EXPECT_TRUE(sawRunning);
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).startsWith("JL-MCTS finished"))
        << app->mainFrame().statusPaneText(StatusBar::Go, 0).toStdString();
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).endsWith("White wins"));
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Basic, 0).startsWith("Doing#: 0 Total Jobs#: "));
    EXPECT_EQ(document().current(), root) << "the user's place is kept";
    EXPECT_GT(countItems(*tree.model()), before) << "the outline shows the new moves";
    EXPECT_TRUE(runAction->isEnabled()) << "the ended run frees the command";
}
