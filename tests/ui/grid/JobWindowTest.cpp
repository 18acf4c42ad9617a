// The job window follows the grid client's jobs as the broker reports them.
#include "grid/JobManager.h"
#include "ui/common/CommandIds.h"
#include "ui/grid/JobInformationDialog.h"
#include "ui/grid/JobManagerWithDialog.h"
#include "ui/main/AppFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>

namespace {

// What a user's double-click delivers: a click, then the double-click.
void doubleClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    QTest::mouseClick(widget, button, modifiers, position);
    QTest::mouseDClick(widget, button, modifiers, position);
}

using tarn::client::JobDescription;

// A job with every field the window shows filled in, so each column can be checked; only the
// argument varies.
JobDescription gtpJob(const std::string& argument)
{
    JobDescription job;
    job.appName = "gnugo";
    job.appVersion = "3.8";
    job.priority = 3;
    job.abortable = true;
    job.avgTime = "10";
    job.maxTime = "60";
    job.argument = argument;
    return job;
}

class JobWindowTest : public AppFixture {
protected:
    JobWindowTest() { EXPECT_TRUE(start()); }

    EditorBrokerAgent& agent() { return app->brokerAgent(); }
    // Shows the dialog on first use and waits until it is on screen, so later checks run against a
    // visible view.
    JobInformationDialog& window()
    {
        JobInformationDialog& dialog = app->jobManager().dialog();
        if (!dialog.isVisible()) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        }
        return dialog;
    }
    QString cell(int row, int column)
    {
        // Reads through the view's model, so checks see what the view shows.
        QAbstractItemModel& model = *window().list().model();
        return model.index(row, column).data().toString();
    }
    int rows() { return window().list().model()->rowCount(); }
};

TEST_F(JobWindowTest, RowsFollowSubmitAssignDoingDoneAndRefusal)
{
    JobInformationDialog& shown = window();
    // The argument holds ; [ ] and = to check that it reaches column 4 unchanged.
    const std::int32_t first = agent().submitJob(gtpJob("-mode jlmcts -conf_str PATH=;B[DD]"));
    const std::int32_t second = agent().submitJob(gtpJob("second"));
    const std::int32_t third = agent().submitJob(gtpJob("third"));
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(0, 0), QString::number(first));
    // Columns in order: id, state, program, version, argument, priority, cores, abortable as Yes,
    // average and maximum time.
    const QStringList expected {QString::number(first), QStringLiteral("Waiting"), QStringLiteral("gnugo"),
        QStringLiteral("3.8"), QStringLiteral("-mode jlmcts -conf_str PATH=;B[DD]"), QStringLiteral("3"),
        QStringLiteral("1"), QStringLiteral("Yes"), QStringLiteral("10"), QStringLiteral("60")};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(cell(0, column), expected[column]) << column;

    // First and third are answered with "001", which moves row 0 to Submit Done.
    agent().onJobSubmitted(first, "001", "");
    agent().onJobSubmitted(third, "001", "");
    EXPECT_EQ(cell(0, 1), QStringLiteral("Submit Done"));
    // A refused job leaves the list and the window.
    agent().onJobSubmitted(second, "002", "refused");
    ASSERT_EQ(rows(), 2);
    // With second gone, third moves up to row 1.
    EXPECT_EQ(cell(1, 0), QString::number(third));
    agent().onJobAssigned(first);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Assign Done"));
    agent().onJobDoing(first, 4);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Doing"));
    agent().onJobMessage(first, 4, "gnugo", "3.8", "= B[cc]");
    agent().onJobDone(first, 4, "1", "1", "0");
    EXPECT_EQ(cell(0, 1), QStringLiteral("Done"));
    agent().onJobDropped(third, 4);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Drop"));
    // What the view paints is what the model holds.
    settle();
    // The round trip from the cell's rectangle back to an index must land on the same row.
    const QModelIndex painted
        = shown.list().indexAt(shown.list().visualRect(shown.list().model()->index(1, 1)).center());
    EXPECT_EQ(painted.row(), 1);

    // A lost connection empties the list.
    agent().disconnect();
    EXPECT_EQ(rows(), 0);
}

TEST_F(JobWindowTest, AHundredThousandJobsGoThroughTheModel)
{
    JobInformationDialog& shown = window();
    // Ids come out 1 to kJobs in submission order, which the second loop relies on.
    constexpr int kJobs = 100000;
    for (int i = 0; i < kJobs; ++i) {
        const std::int32_t jobId = agent().submitJob(gtpJob("job " + std::to_string(i)));
        agent().onJobSubmitted(jobId, "001", "");
        // The event loop turns every 5000 submissions instead of after each one.
        if (i % 5000 == 0)
            settle();
    }
    for (std::int32_t jobId = 1; jobId <= kJobs; ++jobId) {
        agent().onJobAssigned(jobId);
        agent().onJobDoing(jobId, 1);
        // Even ids end Done and odd ones stay Doing, so half the jobs remain running.
        if (jobId % 2 == 0)
            agent().onJobDone(jobId, 1, "1", "1", "0");
    }
    settle();
    ASSERT_EQ(rows(), kJobs);
    // The last row is id 100000, even and so Done. The row before is id 99999, still Doing, and
    // its argument was built with i = 99998.
    EXPECT_EQ(cell(kJobs - 1, 0), QString::number(kJobs));
    EXPECT_EQ(cell(kJobs - 1, 1), QStringLiteral("Done"));
    EXPECT_EQ(cell(kJobs - 2, 1), QStringLiteral("Doing"));
    EXPECT_EQ(cell(kJobs - 2, 4), QStringLiteral("job 99998"));
    EXPECT_EQ(agent().jobManager().doingCount(), kJobs / 2);
    // The last rows are on screen after scrolling to the end.
    shown.list().scrollToBottom();
    settle();
    const QModelIndex bottom = shown.list().indexAt(QPoint(4, shown.list().viewport()->height() - 4));
    // The bottom visible row must be among the last 40.
    EXPECT_GT(bottom.row(), kJobs - 40);
}

TEST_F(JobWindowTest, DoubleClickMakesTheJobsNodeCurrent)
{
    document().openDocument(std::filesystem::path(record("game.sgf", kShortGame).toStdString()));
    // The second node below the root, reached through two down links.
    BaseNode* second = document().root()->down->down;
    ASSERT_NE(second, nullptr);
    // Job submissions from the middleware go through the broker agent, so the job appears in the
    // window tied to this node.
    app->middleware().setJobOperationInterface(&agent());
    const std::int32_t jobId = app->middleware().submitJob("gnugo", "3.8", "argument", second);
    ASSERT_GT(jobId, 0);
    JobInformationDialog& shown = window();
    const QRect cellRect = shown.list().visualRect(shown.list().model()->index(0, 0));
    doubleClick(shown.list().viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_EQ(document().current(), second);
}

TEST_F(JobWindowTest, CtrlCCopiesTheSelectedRowsAsTabbedLines)
{
    JobInformationDialog& shown = window();
    agent().submitJob(gtpJob("a b"));
    agent().submitJob(gtpJob("c"));
    agent().submitJob(gtpJob("d"));
    // Rows 0 and 2 are selected and row 1 is not, so the copy must skip it.
    shown.list().selectRow(0);
    shown.list().selectionModel()->select(
        shown.list().model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&shown.list(), Qt::Key_C, Qt::ControlModifier);
    // Cells are joined by tabs and rows by CR LF, with no line end after the last row.
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("1\tWaiting\tgnugo\t3.8\ta "
                       "b\t3\t1\tYes\t10\t60\r\n3\tWaiting\tgnugo\t3.8\td\t3\t1\tYes\t10\t60"));
}

TEST_F(JobWindowTest, HiddenColumnsAreKeptAcrossClosingAndTheCommandNeedsALogin)
{
    // Before a login, the job, worker and grid command-line commands are all disabled.
    EXPECT_FALSE(commands().state(CommandId::kShowJobs).enabled);
    EXPECT_FALSE(commands().state(CommandId::kShowWorkers).enabled);
    EXPECT_FALSE(commands().state(CommandId::kGridCommandLine).enabled);
    JobInformationDialog& shown = window();
    EXPECT_FALSE(shown.list().isColumnHidden(4));
    const int width = shown.list().columnWidth(4);
    // Column 8 is toggled twice and ends visible, so only column 4 is saved as hidden.
    shown.toggleColumn(4);
    shown.toggleColumn(8);
    shown.toggleColumn(8);
    EXPECT_TRUE(shown.list().isColumnHidden(4));
    shown.close();
    // Hidden column ids are stored as numbers, each followed by a space.
    EXPECT_EQ(QSettings(QStringLiteral("Editor"), QStringLiteral("Editor"))
                  .value("JobInformationDialog/HiddenColumnIds"),
        QStringLiteral("4 "));
    // Widths are set once and stay, whatever rows come.
    for (int i = 0; i < 50; ++i)
        agent().submitJob(gtpJob(std::string(200, 'x')));
    // Reopening the same dialog keeps column 4 hidden.
    window();
    EXPECT_TRUE(shown.list().isColumnHidden(4));
    shown.toggleColumn(4);
    // Shown again, column 4 has its first width despite the 200-character arguments.
    EXPECT_EQ(shown.list().columnWidth(4), width);
}

} // namespace
