// The job window during a large run: N jobs (default 100,000) are added to
// the grid client's job list and each is taken through Submit Done, Assign
// Done, Doing and Done, while the job window is shown (headless) and the
// event loop runs after every 1,000 changes, as it does between socket
// reads. Reported: the whole time, the time per job change, the longest
// single pass of the event loop (what a user would feel as a stall), and
// the time to scroll to the end and paint. For comparison the same changes
// go to a list with one widget item per cell (a QTableWidget, rows found by
// a hash of job ids rather than by a search, to be fair to it).
//
// The worker window likewise: 1,000 workers each reported (WINFO) 20 times,
// against a widget-item list whose column widths are fitted to the content
// after every report (300 workers reported once: it is that slow).
//
// Run: build/<release dir>/bench/ui/grid_list_bench [--jobs N]
//      build/<release dir>/bench/ui/grid_list_bench --screenshot FILE.png
// (the second paints the job window in the middle of a small run instead).
#include "grid/JobManager.h"
#include "ui/grid/JobInformationDialog.h"
#include "ui/grid/JobListModel.h"
#include "ui/grid/JobManagerWithDialog.h"
#include "ui/grid/WorkerInformationDialog.h"
#include "ui/grid/WorkerManagerWithDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;
using tarn::client::JobEntry;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double totalMs = 0;
    double longestPassMs = 0;
    double scrollMs = 0;
};

// Adds the jobs and steps them through their states; change(jobId, state)
// with state -1 adds the job.
Figures drive(int jobs, const std::function<void(std::int32_t, std::int32_t)>& change,
    const std::function<void()>& scrollToEnd)
{
    Figures figures;
    int sincePass = 0;
    auto pass = [&] {
        const auto start = Clock::now();
        QApplication::processEvents();
        figures.longestPassMs = std::max(figures.longestPassMs, millisecondsSince(start));
    };
    auto step = [&](std::int32_t jobId, std::int32_t state) {
        change(jobId, state);
        if (++sincePass == 1000) {
            sincePass = 0;
            pass();
        }
    };
    const auto start = Clock::now();
    for (std::int32_t jobId = 1; jobId <= jobs; ++jobId)
        step(jobId, -1);
    for (std::int32_t state : {tarn::client::kJobSubmitDone, tarn::client::kJobAssignDone,
             tarn::client::kJobDoing, tarn::client::kJobDone})
        for (std::int32_t jobId = 1; jobId <= jobs; ++jobId)
            step(jobId, state);
    pass();
    figures.totalMs = millisecondsSince(start);
    const auto scrolled = Clock::now();
    scrollToEnd();
    QApplication::processEvents();
    figures.scrollMs = millisecondsSince(scrolled);
    return figures;
}

JobEntry entry(std::int32_t jobId)
{
    JobEntry job;
    job.jobId = jobId;
    job.description.appName = "jl-go-engine";
    job.description.appVersion = "1";
    job.description.priority = 3;
    job.description.avgTime = "10";
    job.description.maxTime = "60";
    job.description.argument = "-mode jlmcts -conf_str PATH=;B[DD];W[PP];B[DP] job " + std::to_string(jobId);
    return job;
}

// The window while 60 jobs of a run are on their way: the older ones done,
// some running, the newest waiting for a worker.
bool screenshot(const char* file)
{
    JobManagerWithDialog manager;
    const char* const moves[]
        = {"B[DD]", "B[PD]", "B[DP]", "B[PP]", "B[DJ]", "B[JD]", "B[QJ]", "B[JQ]", "B[JJ]"};
    for (std::int32_t jobId = 1; jobId <= 60; ++jobId) {
        JobEntry job = entry(jobId);
        job.description.abortable = true;
        job.description.argument = std::string("-mode jlmcts -conf_str PATH=;") + moves[jobId % 9] + ";W["
            + static_cast<char>('C' + jobId % 15) + static_cast<char>('C' + jobId / 4 % 15) + "] -sim 400";
        manager.add(job);
        const std::int32_t state = jobId <= 44
            ? (jobId % 13 == 0 ? tarn::client::kJobDrop : tarn::client::kJobDone)
            : jobId <= 52 ? tarn::client::kJobDoing
            : jobId <= 55 ? tarn::client::kJobAssignDone
            : jobId <= 57 ? tarn::client::kJobSubmitDone
                          : tarn::client::kJobWaiting;
        manager.setState(jobId, state);
    }
    JobInformationDialog& window = manager.dialog();
    window.resize(1100, 420);
    window.show();
    window.list().scrollTo(window.list().model()->index(41, 0), QAbstractItemView::PositionAtCenter);
    window.list().selectRow(46);
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(file));
}

tarn::client::WorkerInfo workerReport(std::int32_t workerId, int round)
{
    tarn::client::WorkerInfo worker;
    worker.workerId = workerId;
    worker.internalIp = "10.1." + std::to_string(workerId / 250) + "." + std::to_string(workerId % 250);
    worker.externalIp = "192.0.2." + std::to_string(workerId % 250);
    worker.os = "Linux 6.1";
    worker.organization = "lab " + std::to_string(workerId % 7);
    worker.coreNumber = 8;
    worker.coreUsed = round % 9;
    worker.coreAvailable = 8 - round % 9;
    worker.cpuSpeed = "3200";
    worker.cpuUsage = std::to_string((workerId * 7 + round * 13) % 100);
    worker.ramSize = "16384";
    worker.ramUsage = std::to_string((workerId + round * 3) % 100);
    worker.jobs.resize(static_cast<std::size_t>(round % 3));
    return worker;
}

// Seconds per report and the longest pass of the event loop (every 100 reports).
std::pair<double, double> driveWorkers(
    int workers, int rounds, const std::function<void(const tarn::client::WorkerInfo&)>& report)
{
    double longest = 0;
    int count = 0;
    const auto start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        for (std::int32_t workerId = 1; workerId <= workers; ++workerId) {
            report(workerReport(workerId, round));
            if (++count % 100 == 0) {
                const auto passStart = Clock::now();
                QApplication::processEvents();
                longest = std::max(longest, millisecondsSince(passStart));
            }
        }
    return {millisecondsSince(start) * 1000.0 / count, longest};
}

void reportWorkers(const char* name, int workers, int rounds, std::pair<double, double> figures)
{
    std::printf("%-28s %5d workers x %2d reports  %9.1f us/report  longest pass %7.1f ms\n", name, workers,
        rounds, figures.first, figures.second);
}

void report(const char* name, int jobs, const Figures& figures)
{
    const double changes = 5.0 * jobs;
    std::printf("%-28s %8d jobs  %9.1f ms  %6.2f us/change  longest pass %7.1f ms  scroll+paint %6.1f ms\n",
        name, jobs, figures.totalMs, figures.totalMs * 1000.0 / changes, figures.longestPassMs,
        figures.scrollMs);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int jobs = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--jobs") == 0)
            jobs = std::atoi(argv[i + 1]);
    QApplication application(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0)
            return screenshot(argv[i + 1]) ? 0 : 1;

    {
        JobManagerWithDialog manager;
        JobInformationDialog& window = manager.dialog();
        window.show();
        QApplication::processEvents();
        const Figures figures = drive(
            jobs,
            [&](std::int32_t jobId, std::int32_t state) {
                if (state < 0)
                    manager.add(entry(jobId));
                else
                    manager.setState(jobId, state);
            },
            [&] { window.list().scrollToBottom(); });
        report("model (job window)", jobs, figures);
    }
    {
        QTableWidget list(0, JobListModel::kColumnCount);
        list.verticalHeader()->hide();
        list.resize(760, 360);
        list.show();
        QApplication::processEvents();
        tarn::client::JobManager manager;
        JobListModel texts;
        std::unordered_map<std::int32_t, QTableWidgetItem*> stateItems;
        const Figures figures = drive(
            jobs,
            [&](std::int32_t jobId, std::int32_t state) {
                if (state >= 0) {
                    manager.setState(jobId, state);
                    stateItems[jobId]->setText(QString::fromUtf8(tarn::client::jobStateText(state)));
                    return;
                }
                manager.add(entry(jobId));
                const JobEntry& job = *manager.find(jobId);
                const int row = list.rowCount();
                list.insertRow(row);
                for (int column = 0; column < JobListModel::kColumnCount; ++column) {
                    auto* item = new QTableWidgetItem(texts.cellText(job, column));
                    list.setItem(row, column, item);
                    if (column == 1)
                        stateItems[jobId] = item;
                }
            },
            [&] { list.scrollToBottom(); });
        report("one item per cell", jobs, figures);
    }
    {
        WorkerManagerWithDialog manager;
        WorkerInformationDialog& window = manager.dialog();
        window.show();
        window.expandJobs();
        QApplication::processEvents();
        reportWorkers("model (worker window)", 1000, 20,
            driveWorkers(1000, 20, [&](const tarn::client::WorkerInfo& worker) { manager.update(worker); }));
    }
    {
        QTableWidget list(0, WorkerListModel::kColumnCount);
        list.resize(1000, 480);
        list.show();
        tarn::client::WorkerManager manager;
        WorkerListModel texts(manager);
        std::unordered_map<std::int32_t, int> rows;
        // Fitting every width after every report grows with the rows on
        // screen and the rows listed: 300 workers make the point.
        reportWorkers("items, widths fitted each", 300, 1,
            driveWorkers(300, 1, [&](const tarn::client::WorkerInfo& worker) {
                manager.update(worker);
                auto [position, added] = rows.try_emplace(worker.workerId, list.rowCount());
                if (added)
                    list.insertRow(position->second);
                texts.workerUpdated(worker.workerId);
                const int row = texts.rowOf(worker.workerId);
                for (int column = 0; column < WorkerListModel::kColumnCount; ++column)
                    list.setItem(position->second, column,
                        new QTableWidgetItem(texts.index(row, column).data().toString()));
                list.resizeColumnsToContents();
            }));
    }
    return 0;
}
