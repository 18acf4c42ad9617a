// The job-level run seen from the editor window, with workers that answer
// at once (so the figures are the editor's own work):
//
//  - runInWindow/N: Run JL-MCTS from the window's command until the run has
//    created N positions, the window shown (headless) with its outline and
//    status panes following the run, against runHeadless/N, the same search
//    on the same tables and settings with no window (the command-line
//    tool's run on a poll(2) loop). Reported: positions added per second,
//    and how long a call queued on the event loop waited before it ran
//    (one every 10 ms during the run; median, 99th percentile, longest):
//    what a user clicking during the run would feel. A run of 50,000
//    positions adds about 100,000 nodes to the tree (tree_nodes).
//  - openRecord/N: a record of N job-level moves (every node with its "BFS"
//    tag, the first node naming the run's SQLite tables; see
//    jobLevelRecord), made once and kept in the temporary folder: time to
//    open it in the window until painted, then to reconnect to its tables
//    (the "Auto login" question answered Yes, then "Load children" at the
//    run's first position reads them); against the document alone opening the
//    same file.
//
// Run: build/<release dir>/bench/ui/joblevel_window_bench
//      [--benchmark_filter=run] (leaves out the record of 1,000,000 positions)
#include "base/FileIo.h"
#include "board/GoBoard.h"
#include "config/BfsIni.h"
#include "config/GoMctsIni.h"
#include "config/IniSettings.h"
#include "config/MySqlIni.h"
#include "config/SingleThreadIni.h"
#include "db/StorageSettings.h"
#include "document/GoEditorDoc.h"
#include "document/Preorder.h"
#include "grid/PollEventLoop.h"
#include "grid/PosixSocket.h"
#include "joblevel/CommandIds.h"
#include "joblevel/JobLevelRun.h"
#include "joblevel/framework/BfsTag.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "ui/InstantWorkers.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/main/CEditorApp.h"
#include "ui/main/CommandRegistry.h"
#include "ui/main/GoMainFrame.h"
#include "ui/main/QtEventLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kWorkers = 2;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh folder below the temporary folder, removed with the object.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every question answered Yes (or OK), every chooser cancelled.
class YesDialogs : public FrameDialogs {
public:
    MessageAnswer ask(QWidget*, const QString& caption, const QString& text, MessageButtons buttons,
        MessageIcon, std::optional<MessageAnswer>) override
    {
        questions.push_back(caption + QStringLiteral(": ") + text);
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    }
    void showText(QWidget*, const QString&, const QString&) override { }
    std::optional<QString> chooseOpenFile(QWidget*) override { return std::nullopt; }
    std::optional<QString> chooseSimulationLog(QWidget*) override { return std::nullopt; }
    std::optional<QString> chooseFileIn(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<int> chooseAutoSaveInterval(QWidget*, int) override { return std::nullopt; }
    void showAbout(QWidget*) override { }
    void beep() override { }

    std::vector<QString> questions;
};

// Every 10 ms queues a call on the loop and notes how long it waited.
class QueuedCallProbe {
public:
    explicit QueuedCallProbe(EventLoop& loop)
        : loop_(loop)
    {
        schedule();
    }
    ~QueuedCallProbe()
    {
        *alive_ = false;
        loop_.cancel(timer_);
    }
    QueuedCallProbe(const QueuedCallProbe&) = delete;
    QueuedCallProbe& operator=(const QueuedCallProbe&) = delete;

    void report(benchmark::State& state)
    {
        std::sort(waits_.begin(), waits_.end());
        auto at = [&](double share) {
            return waits_.empty() ? 0.0 : waits_[static_cast<std::size_t>(share * double(waits_.size() - 1))];
        };
        state.counters["wait_median_ms"] = at(0.5);
        state.counters["wait_p99_ms"] = at(0.99);
        state.counters["wait_max_ms"] = at(1.0);
        state.counters["queued_calls"] = static_cast<double>(waits_.size());
    }

private:
    void schedule()
    {
        timer_ = loop_.startTimer(10ms, [this, alive = alive_] {
            const Clock::time_point asked = Clock::now();
            loop_.post([this, alive, asked] {
                if (!*alive)
                    return;
                waits_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
                schedule();
            });
        });
    }

    EventLoop& loop_;
    EventLoop::WatchId timer_ = 0;
    std::vector<double> waits_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The search settings the window's run takes from the settings files.
job_level::GoUctSettings settingsFromFiles(const std::filesystem::path& workFolder)
{
    job_level::GoUctSettings settings;
    const BfsIni& bfs = bfsIni();
    settings.bfs.maxCores = bfs.maxCores;
    settings.bfs.nodeLimit = bfs.nodeLimit;
    settings.bfs.delayedExpandNodes = bfs.delayedExpandNodes;
    settings.bfs.appName = bfs.appName;
    settings.bfs.appVersion = bfs.appVersion;
    settings.bfs.workFolder = workFolder;
    settings.go.simulations = goMctsIni().blackSimulationTimes;
    settings.go.logFolder = workFolder / "log";
    settings.go.runLogName = "JobLevel";
    settings.uctConstant = goMctsIni().uctConstant;
    settings.vConstant = goMctsIni().vConstant;
    return settings;
}

// A run stops at nodes positions, kWorkers jobs at a time.
void limitRun(int nodes)
{
    if (bfsIni().parameterSetName() != "Go")
        bfsIni().selectParameterSet("Go");
    bfsIni().nodeLimit = nodes;
    bfsIni().maxCores = kWorkers;
}

constexpr const char* kOpening = "(;GM[1]FF[4]SZ[7];B[dd];W[ce])";

struct RunFigures {
    double seconds = 0;
    int positions = 0;
};

// The headless run from the last move of kOpening on SQLite tables in
// folder, until nodes positions; the tree stays in root. With probed, the
// waits of queued calls during the run go to its counters.
RunFigures headlessRun(
    BranchNode* root, const std::filesystem::path& folder, int nodes, benchmark::State* probed = nullptr)
{
    addTagValue(root, "SZ", "7");
    commitTags();
    BaseNode* first = job_level::framework::appendMove(root, 0, {3, 3});
    BaseNode* runRoot = job_level::framework::appendMove(first, 1, {2, 4});
    limitRun(nodes);
    PollEventLoop loop;
    job_level::JobLevelRun* running = nullptr;
    InstantWorkers workers(
        loop, [&](std::int32_t jobId) { return running->middleware().jobNode(jobId); }, kWorkers);
    job_level::JobLevelRun::Request request;
    request.storage = storageSettingsFrom(mySqlIni()).value_or(StorageSettings {});
    request.storage.mode = StorageMode::SQLite;
    request.storage.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
    request.storage.inMemorySQLite = false;
    request.storage.cacheFile = folder / "JobLevel.s3db";
    request.storage.keepCacheFile = true;
    request.pool.workers = kWorkers;
    request.search = settingsFromFiles(folder);
    request.interposer = &workers;
    job_level::JobLevelRun run(loop, request);
    running = &run;
    std::string error;
    if (!run.open(error) || !run.start(runRoot, error)) {
        std::fprintf(stderr, "headless run: %s\n", error.c_str());
        return {};
    }
    std::optional<QueuedCallProbe> probe;
    if (probed)
        probe.emplace(loop);
    const Clock::time_point started = Clock::now();
    while (!run.finished())
        loop.runOnce(100ms);
    const double seconds = secondsSince(started);
    if (probe)
        probe->report(*probed);
    return {seconds, run.progress().positionsCreated};
}

void runHeadless(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ScratchFolder folder("editor-jl-headless");
        IniSettings settings(folder.path());
        TreeRoot root = createRoot();
        const RunFigures run = headlessRun(root.get(), folder.path(), nodes, &state);
        if (run.seconds == 0) {
            state.SkipWithError("the run did not start");
            break;
        }
        state.SetIterationTime(run.seconds);
        state.counters["positions"] = run.positions;
        state.counters["positions/s"] = run.positions / run.seconds;
        state.counters["tree_nodes"] = static_cast<double>(countNodes(root.get()) - 3);
    }
}

// The program's window on a scratch folder, the local workers replaced by
// instant ones.
class WindowProgram {
public:
    explicit WindowProgram(const std::filesystem::path& folder)
        : settings_(folder)
    {
        job_level::JobLevelControl::Environment environment;
        environment.workers = kWorkers;
        environment.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
        environment.sqliteFile = folder / "JobLevel.s3db";
        environment.workFolder = folder;
        auto dialogs = std::make_unique<YesDialogs>();
        dialogs_ = dialogs.get();
        app_ = std::make_unique<CEditorApp>(
            std::move(dialogs), tarn::common::initializeSocketLayer, environment);
    }
    ~WindowProgram()
    {
        app_->jobLevel().setInterposer(nullptr);
        app_.reset();
    }
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    // Starts with record open and the window shown and painted.
    bool start(const std::filesystem::path& record)
    {
        if (!app_->initInstance({QStringLiteral("editor"), QString::fromStdString(record.string())}))
            return false;
        paint();
        app_->jobLevel().setInterposer(&workers_);
        return true;
    }
    void paint()
    {
        app_->mainFrame().resize(1000, 800);
        QApplication::processEvents();
        app_->mainFrame().grab();
    }

    CEditorApp& app() { return *app_; }
    YesDialogs& dialogs() { return *dialogs_; }
    EventLoop& loop() { return loop_; }

private:
    IniSettings settings_;
    QtEventLoop loop_;
    std::unique_ptr<CEditorApp> app_;
    InstantWorkers workers_ {
        loop_, [this](std::int32_t jobId) { return app_->middleware().jobNode(jobId); }, kWorkers};
    YesDialogs* dialogs_ = nullptr;
};

// Arguments: positions, and 1 with the single-thread probe (the default
// settings), 0 without it (the same search as runHeadless).
void runInWindow(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const bool singleThreadProbe = state.range(1) != 0;
    for (auto _ : state) {
        ScratchFolder folder("editor-jl-window");
        const std::filesystem::path record = folder.path() / "opening.sgf";
        writeFileAtomically(record, kOpening);
        WindowProgram program(folder.path());
        if (!program.start(record)) {
            state.SkipWithError("the record did not open");
            break;
        }
        limitRun(nodes);
        singleThreadIni().enableSingleThread = singleThreadProbe;
        CEditorApp& app = program.app();
        const long long before = countNodes(app.document().root());
        QueuedCallProbe probe(program.loop());
        const Clock::time_point started = Clock::now();
        // As the program runs: the command, then Qt's own event loop.
        app.mainFrame().commands().execute(CommandId::kRunJobLevel);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (!app.jobLevel().isRunning())
                loop.quit();
        });
        check.start(10);
        loop.exec();
        const double seconds = secondsSince(started);
        state.SetIterationTime(seconds);
        const int positions = app.jobLevel().progress().positionsCreated;
        state.counters["positions"] = positions;
        state.counters["positions/s"] = positions / seconds;
        state.counters["tree_nodes"] = static_cast<double>(countNodes(app.document().root()) - before);
        probe.report(state);
        if (!program.dialogs().questions.empty())
            state.SkipWithError(program.dialogs().questions.front().toStdString().c_str());
    }
}

// Hangs job-level moves below the run's moves, after their own children
// (so that the main line stays the run's), breadth first, until the tree
// has moves moves: legal moves on points their siblings do not take, each
// with a "BFS" tag of a key of its own, as a run leaves them.
void growWithJobLevelMoves(BranchNode* root, long long moves)
{
    std::mt19937_64 random(7);
    GoBoard board(7);
    std::deque<BaseNode*> parents;
    for (BaseNode* node = root->down; node; node = preorderNext(node))
        if (node->isMove())
            parents.push_back(node);
    long long count = static_cast<long long>(parents.size());
    while (count < moves && !parents.empty()) {
        BaseNode* parent = parents.front();
        parents.pop_front();
        board.setPosition(parent);
        const int colour = job_level::framework::colourToMove(parent);
        std::vector<MoveNode*> taken = job_level::framework::childPositions(parent);
        int added = 0;
        for (int point = 0; point < 49 && added < 6 && count < moves; ++point) {
            const BoardPoint at {point % 7, point / 7};
            if (!board.isLegalMove(1 - colour, at.x, at.y)
                || std::any_of(taken.begin(), taken.end(),
                    [&](const MoveNode* child) { return child->x == at.x && child->y == at.y; }))
                continue;
            MoveNode* child = job_level::framework::appendMove(parent, colour, at);
            job_level::framework::BfsTag tag;
            const std::uint64_t key = random();
            tag.setUnsigned(job_level::framework::BfsTag::kKey, key);
            tag.setUnsigned(job_level::framework::BfsTag::kBaseKey, key);
            tag.write(child);
            parents.push_back(child);
            ++added;
            ++count;
        }
    }
    flushAllTags();
}

// A record of moves job-level moves, made once and kept in the temporary
// folder: the tree of a headless run of kRunPositions positions, whose
// SQLite tables the first node names as a run from the window does, grown
// to moves with job-level moves the tables do not hold. (A run of a
// million positions takes an hour on this machine; opening and reconnecting
// read the whole record but only the current node's rows.)
constexpr int kRunPositions = 5000;

std::filesystem::path jobLevelRecord(long long moves)
{
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("editor-jl-record-" + std::to_string(moves));
    const std::filesystem::path record = folder / "record.sgf";
    if (std::filesystem::exists(record))
        return record;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    IniSettings settings(folder);
    TreeRoot root = createRoot();
    headlessRun(root.get(), folder, kRunPositions);
    const long long runNodes = countNodes(root.get());
    growWithJobLevelMoves(root.get(), moves);
    addTagValue(root.get(), "JLALG", "UCT");
    addTagValue(root.get(), "JLDBADDR", job_level::JobLevelControl::kSQLiteAddress);
    addTagValue(root.get(), "JLDBPORT", "0");
    addTagValue(root.get(), "JLDBNAME", (folder / "JobLevel.s3db").string());
    commitTags();
    GoSgfSerializer serializer;
    writeFileAtomically(record, writeSgf(root.get(), serializer));
    std::printf(
        "made %s: %lld nodes, %lld of them from the run\n", record.c_str(), countNodes(root.get()), runNodes);
    return record;
}

void openRecord(benchmark::State& state, bool window)
{
    const std::filesystem::path record = jobLevelRecord(state.range(0));
    for (auto _ : state) {
        ScratchFolder folder("editor-jl-open");
        if (!window) {
            IniSettings settings(folder.path());
            GoSgfParser parser;
            GoSgfSerializer serializer;
            GoEditorDoc document(parser, serializer);
            const Clock::time_point started = Clock::now();
            document.openDocument(record);
            state.SetIterationTime(secondsSince(started));
            state.counters["open_s"] = secondsSince(started);
            state.counters["nodes"] = static_cast<double>(countNodes(document.root()));
            continue;
        }
        WindowProgram program(folder.path());
        const Clock::time_point started = Clock::now();
        if (!program.start(record)) {
            state.SkipWithError("the record did not open");
            break;
        }
        const double opened = secondsSince(started);
        CEditorApp& app = program.app();
        // The tables are opened with the first read of them: "Load children"
        // at the run's first position (the record opens at the end of its
        // main line, a move the tables do not hold).
        BaseNode* runRoot = job_level::framework::childPositions(
            job_level::framework::childPositions(app.document().root()).front())
                                .front();
        app.document().goToNode(runRoot, true, true);
        const Clock::time_point asked = Clock::now();
        const bool report = app.jobLevel().loadChildren();
        const double reconnected = secondsSince(asked);
        state.SetIterationTime(secondsSince(started));
        state.counters["open_s"] = opened;
        state.counters["reconnect_ms"] = reconnected * 1000;
        state.counters["nodes"] = static_cast<double>(countNodes(app.document().root()));
        if (program.dialogs().questions.size() != 1)
            state.SkipWithError(program.dialogs().questions.back().toStdString().c_str());
        else if (!report)
            state.SkipWithError("the record's tables were not reconnected");
    }
}

} // namespace

BENCHMARK(runHeadless)->Arg(20000)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(runInWindow)
    ->Args({20000, 0})
    ->Args({50000, 0})
    ->Args({20000, 1})
    ->Args({50000, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(openRecord, document, false)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(openRecord, window, true)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    // The per-user store of a scratch home, the window headless.
    const ScratchFolder home("editor-jl-bench-home");
    // The grid log goes to the working folder.
    std::filesystem::current_path(home.path());
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.path().string()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
