// The worker window follows WINFO, expands jobs, selects by filter and asks
// the broker for the chosen workers.
#include "grid/WorkerManager.h"
#include "ui/grid/RecordingOperations.h"
#include "ui/grid/WorkerInformationDialog.h"
#include "ui/grid/WorkerManagerWithDialog.h"
#include "ui/main/AppFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

// What a user's double-click delivers: a click, then the double-click.
void doubleClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    QTest::mouseClick(widget, button, modifiers, position);
    QTest::mouseDClick(widget, button, modifiers, position);
}

using tarn::client::WorkerInfo;
using tarn::client::WorkerJob;

// A worker report with jobs job entries. Cores minus jobs are free, both addresses end in the id,
// job users are numbered from 70, and only the first job is locked.
WorkerInfo worker(std::int32_t id, int jobs, int cores, const std::string& os)
{
    WorkerInfo info;
    info.workerId = id;
    info.internalIp = "10.0.0." + std::to_string(id);
    info.externalIp = "192.0.2." + std::to_string(id);
    info.os = os;
    info.organization = "lab";
    info.coreNumber = cores;
    info.coreAvailable = cores - jobs;
    info.coreUsed = jobs;
    info.cpuSpeed = "3000";
    info.cpuUsage = "12";
    info.ramSize = "8192";
    info.ramUsage = "40";
    for (int i = 0; i < jobs; ++i) {
        WorkerJob job;
        job.userId = 70 + i;
        job.userName = "user" + std::to_string(i);
        job.userIp = "198.51.100.7";
        job.time = "12";
        job.priority = 3;
        job.locked = i == 0;
        job.appName = "gnugo";
        info.jobs.push_back(job);
    }
    return info;
}

class WorkerWindowTest : public AppFixture {
protected:
    WorkerWindowTest() { EXPECT_TRUE(start()); }

    EditorBrokerAgent& agent() { return app->brokerAgent(); }
    WorkerInformationDialog& window()
    {
        WorkerInformationDialog& dialog = app->workerManager().dialog();
        if (!dialog.isVisible()) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        }
        return dialog;
    }
    QString cell(int row, int column)
    {
        return window().list().model()->index(row, column).data().toString();
    }
    int rows() { return window().list().model()->rowCount(); }
    // The worker ids of the rows, "3 8+" with a "+" for a job row.
    std::string layout()
    {
        std::string text;
        for (int row = 0; row < rows(); ++row)
            text += (text.empty() ? "" : " ")
                + (cell(row, 2).isEmpty() ? std::string("+") : cell(row, 2).toStdString());
        return text;
    }
};

TEST_F(WorkerWindowTest, RowsFollowWinfoAndLostWorkers)
{
    WorkerInformationDialog& shown = window();
    agent().onWorkerInfo(worker(3, 1, 4, "Linux"));
    agent().onWorkerInfo(worker(8, 2, 8, "Windows"));
    agent().onWorkerInfo(worker(5, 0, 2, "Linux"));
    // Rows keep arrival order, not id order.
    ASSERT_EQ(layout(), "3 8 5");
    // Column 0 shows + for a collapsed worker, and column 3 counts jobs as Job or Jobs.
    EXPECT_EQ(cell(0, 0), QStringLiteral("+"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("No"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("1Job"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("2Jobs"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("0Job"));
    // Column 11 reads used/available/total cores: 1 job on 4 cores gives 1/3/4.
    EXPECT_EQ(cell(0, 11), QStringLiteral("1/3/4"));
    // Column 13 puts the external address before the internal one.
    EXPECT_EQ(cell(0, 13), QStringLiteral("192.0.2.3/10.0.0.3"));
    EXPECT_EQ(cell(0, 14), QStringLiteral("3000 MHz"));
    EXPECT_EQ(cell(0, 15), QStringLiteral("12%"));
    EXPECT_EQ(cell(0, 16), QStringLiteral("8192 MB"));
    EXPECT_EQ(cell(0, 22), QStringLiteral("No"));
    EXPECT_EQ(cell(0, 23), QStringLiteral("Linux"));
    EXPECT_EQ(window().list().model()->index(0, 15).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
        Qt::AlignRight);
    // Sums over the three workers: used 1+2+0=3, available 3+6+2=11, total 4+8+2=14.
    EXPECT_EQ(shown.summaryText(), QStringLiteral("3/11/14"));

    // A known worker is replaced in place; the sums follow.
    agent().onWorkerInfo(worker(3, 2, 6, "Linux"));
    EXPECT_EQ(layout(), "3 8 5");
    EXPECT_EQ(cell(0, 3), QStringLiteral("2Jobs"));
    // Worker 3 now has 2 jobs on 6 cores: 2+2+0=4, 4+6+2=12, 6+8+2=16.
    EXPECT_EQ(shown.summaryText(), QStringLiteral("4/12/16"));

    // The broker's selection shows in the "Selected" column.
    agent().onWorkerSelected("001", "", {3, 5});
    EXPECT_EQ(cell(0, 1), QStringLiteral("Yes"));
    // A worker the broker did not select reads No.
    EXPECT_EQ(cell(1, 1), QStringLiteral("No"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("Yes"));

    // Usage of a worker never listed adds nothing.
    app->workerManager().setUsage(99, 1, "5", "5", "");
    EXPECT_EQ(layout(), "3 8 5");

    agent().onWorkerLost(8);
    EXPECT_EQ(layout(), "3 5");
    // Without worker 8 the sums are 2+0, 4+2 and 6+2.
    EXPECT_EQ(shown.summaryText(), QStringLiteral("2/6/8"));
    // A lost connection empties the window with the list.
    agent().disconnect();
    EXPECT_EQ(rows(), 0);
}

TEST_F(WorkerWindowTest, ExpandingShowsJobRowsAndTheirColumns)
{
    WorkerInformationDialog& shown = window();
    agent().onWorkerInfo(worker(3, 1, 4, "Linux"));
    agent().onWorkerInfo(worker(8, 2, 8, "Windows"));
    // The job columns 4 to 10 stay hidden while no worker is expanded.
    for (int column = 4; column <= 10; ++column)
        EXPECT_TRUE(shown.list().isColumnHidden(column)) << column;
    // Double-clicking a worker row expands that worker alone.
    doubleClick(shown.list().viewport(), Qt::LeftButton, {},
        shown.list().visualRect(shown.list().model()->index(1, 2)).center());
    EXPECT_EQ(layout(), "3 8 + +");
    // An expanded worker shows - in column 0, and the job columns appear.
    EXPECT_EQ(cell(1, 0), QStringLiteral("-"));
    for (int column = 4; column <= 10; ++column)
        EXPECT_FALSE(shown.list().isColumnHidden(column)) << column;
    // The first job row: user name, user id 70, user address, time, priority 3 shown as B1, locked
    // shown as YES, and program.
    const QStringList jobCells {QStringLiteral("user0"), QStringLiteral("70"), QStringLiteral("198.51.100.7"),
        QStringLiteral("12"), QStringLiteral("B1"), QStringLiteral("YES"), QStringLiteral("gnugo")};
    for (int column = 4; column <= 10; ++column)
        EXPECT_EQ(cell(2, column), jobCells[column - 4]) << column;
    // The second job is not locked.
    EXPECT_EQ(cell(3, 9), QStringLiteral("NO"));
    // A report with fewer jobs takes rows away, one with more adds them.
    agent().onWorkerInfo(worker(8, 1, 8, "Windows"));
    EXPECT_EQ(layout(), "3 8 +");
    agent().onWorkerInfo(worker(8, 3, 8, "Windows"));
    EXPECT_EQ(layout(), "3 8 + + +");
    // Double-clicking a job row does nothing.
    doubleClick(shown.list().viewport(), Qt::LeftButton, {},
        shown.list().visualRect(shown.list().model()->index(2, 4)).center());
    EXPECT_EQ(layout(), "3 8 + + +");

    // expandJobs expands every worker, so worker 3 gets its job row too.
    shown.expandJobs();
    EXPECT_EQ(layout(), "3 + 8 + + +");
    // Sorting keeps every job row under its worker.
    shown.list().horizontalHeader()->sectionClicked(2);
    shown.list().horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(layout(), "8 + + + 3 +");
    // shrinkJobs collapses every worker and hides the job columns again.
    shown.shrinkJobs();
    EXPECT_EQ(layout(), "8 3");
    for (int column = 4; column <= 10; ++column)
        EXPECT_TRUE(shown.list().isColumnHidden(column)) << column;
}

TEST(WorkerWindowButtons, FilterSelectsMatchingWorkersAndSelectAsksForThem)
{
    // Built without the app and given recorded operations, so the calls can be read back.
    WorkerManagerWithDialog workers;
    RecordingOperations operations;
    workers.setOperations(&operations);
    workers.update(worker(3, 1, 4, "Linux"));
    workers.update(worker(8, 2, 8, "Windows"));
    workers.update(worker(5, 0, 2, "Linux"));
    WorkerInformationDialog& shown = workers.dialog();
    shown.show();
    // Every worker is expanded, so job rows exist for the later select-all.
    shown.expandJobs();

    shown.priorityClass().setCurrentText(QStringLiteral("Class B"));
    // With nothing selected, Class B still sends worker 0 with priority 3 and no core limit. The
    // calls below show Class A as priority 1 and Class C as 5.
    shown.selectWorkers();
    shown.priorityClass().setCurrentText(QStringLiteral("Class A"));
    shown.selectWorkers(); // no rows and class A: nothing is sent
    EXPECT_EQ(operations.calls, (std::vector<std::string> {"select 0 priority 3 cores 0"}));

    // Matches worker 3 (Linux, 4 cores) and worker 5 by its id, but not the Windows worker 8.
    shown.filterText().setText(QStringLiteral("OS.eq(\"Linux\") && CORE >= 4 || WID == 5"));
    shown.filterWorkers();
    EXPECT_EQ(shown.selectedWorkerIds(), (std::vector<std::int32_t> {3, 5}));
    // The current index moves to the first match, row 0.
    EXPECT_EQ(shown.list().currentIndex().row(), 0);
    // The typed value becomes the core limit of the next request.
    shown.maxCores().setText(QStringLiteral("6"));
    shown.selectWorkers();
    EXPECT_EQ(operations.calls.back(), "select 3 5 priority 1 cores 6");
    // Job rows selected with their worker do not count twice, nor alone.
    shown.list().selectAll();
    shown.priorityClass().setCurrentText(QStringLiteral("Class C"));
    shown.selectWorkers();
    // All three workers are sent, each once, with Class C's priority 5.
    EXPECT_EQ(operations.calls.back(), "select 3 5 8 priority 5 cores 6");

    // A text that does not compile selects nothing.
    shown.filterText().setText(QStringLiteral("OS =="));
    shown.filterWorkers();
    // An invalid filter clears the selection.
    EXPECT_TRUE(shown.selectedWorkerIds().empty());
    shown.deselectWorkers();
    // Deselecting sends the empty request: worker 0 and cores 0, with the current class's
    // priority.
    EXPECT_EQ(operations.calls.back(), "select 0 priority 5 cores 0");
}

TEST_F(WorkerWindowTest, AHiddenColumnStaysHiddenAfterReopening)
{
    WorkerInformationDialog& shown = window();
    // Column 23 holds the OS. It is hidden, then the whole app is rebuilt to show that the setting
    // survives.
    shown.toggleColumn(23);
    shown.close();
    app.reset();
    ASSERT_TRUE(start());
    EXPECT_TRUE(window().list().isColumnHidden(23));
    // The next column stays visible, so only the saved id is hidden.
    EXPECT_FALSE(window().list().isColumnHidden(24));
}

} // namespace
