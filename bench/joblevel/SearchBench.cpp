// The job-level search applying results with instant answers, at the end
// of a line of 10 and of 40 moves, in each storage mode: results per second
// of wall time (a MariaDB server's work is not in this process's CPU time)
// and statements per job. Then a real run with two local workers: the
// editor's share of the time against the engines'.
//
// The MariaDB cases need the EDITOR_TEST_MYSQL_* variables of the test
// server (scripts/test-mariadb.sh) and are skipped without them.
#include "board/GoBoard.h"
#include "db/JobLevelTables.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"
#include "grid/PollEventLoop.h"
#include "joblevel/GoUctSearch.h"
#include "joblevel/JobLevelRun.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/GameTree.h"
#include "record/TagTable.h"
#include "support/InstantAnswers.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using job_level::framework::Middleware;

// Connection details of the MariaDB test server.
struct Server {
    std::string host, user, password;
    int port = 0;
};

// Returns nullopt unless all four variables are set. std::atoi turns a non-numeric port into 0.
std::optional<Server> serverFromEnvironment()
{
    const char* host = std::getenv("EDITOR_TEST_MYSQL_HOST");
    const char* port = std::getenv("EDITOR_TEST_MYSQL_PORT");
    const char* user = std::getenv("EDITOR_TEST_MYSQL_USER");
    const char* password = std::getenv("EDITOR_TEST_MYSQL_PASSWORD");
    if (!host || !port || !user || !password)
        return std::nullopt;
    return Server {host, user, password, std::atoi(port)};
}

// Fresh job-level tables in one storage mode.
class Tables {
public:
    // storage, built on both adaptors, is released explicitly before the drop and the disconnects.
    // The database is dropped only when open created one for a MariaDB-backed mode.
    ~Tables()
    {
        storage.reset();
        if (!database_.empty())
            mysql.execute("DROP DATABASE IF EXISTS `" + database_ + "`;");
        sqlite.disconnect();
        mysql.disconnect();
        std::filesystem::remove_all(folder_);
    }

    // Returns false after marking the benchmark skipped when the server variables are missing or
    // the connection fails. The folder name depends only on the process id.
    bool open(StorageMode mode, bool inMemory, benchmark::State& state)
    {
        folder_
            = std::filesystem::temp_directory_path() / ("editor_search_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        StorageSettings settings;
        settings.mode = mode;
        settings.inMemorySQLite = inMemory;
        settings.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
        settings.cacheFile = folder_ / "JobLevelCache.s3db";
        // Every mode other than plain SQLite needs the MariaDB server, the cache mode included.
        if (mode != StorageMode::SQLite) {
            std::optional<Server> server = serverFromEnvironment();
            if (!server) {
                state.SkipWithError("EDITOR_TEST_MYSQL_* not set");
                return false;
            }
            database_ = "editor_search_bench_" + std::to_string(getpid());
            // A separate connection to the editor_test database creates the per-process database
            // that mysql then connects to.
            MySqlAdaptor admin;
            admin.connect(server->host, server->user, server->password, "editor_test", server->port);
            admin.execute("CREATE DATABASE IF NOT EXISTS `" + database_ + "`;");
            settings.mysqlDatabase = database_;
            // A nonzero result from connect counts as failure here.
            if (mysql.connect(server->host, server->user, server->password, database_, server->port) != 0) {
                state.SkipWithError("cannot connect to the MariaDB test server");
                return false;
            }
        }
        storage = std::make_unique<JobLevelStorage>(
            mysql, sqlite, settings, job_level::UctHandler::algorithmFields());
        storage->primary().keepsGoPositions = true;
        storage->openCache();
        JobLevelTables(*storage).initialiseTables(mode != StorageMode::SQLite, true);
        return true;
    }

    // Summed over both adaptors so every storage mode is counted; applyResults uses the difference
    // across its timed loop.
    std::uint64_t statements() const { return mysql.statementsSent() + sqlite.statementsSent(); }
    const std::filesystem::path& folder() const { return folder_; }

    MySqlAdaptor mysql;
    SQLiteAdaptor sqlite;
    std::unique_ptr<JobLevelStorage> storage;

private:
    std::filesystem::path folder_;
    std::string database_;
};

// A legal line of moves on an empty 7 x 7 board (passes where nothing is
// legal), the same for every run.
BaseNode* randomLine(BranchNode* root, int length)
{
    // The SZ tag makes the record 7 x 7, matching the board below.
    addTagValue(root, "SZ", "7");
    commitTags();
    // A fixed seed gives the same line in every run and every mode.
    std::mt19937 random(11);
    GoBoard board(7);
    BaseNode* node = root;
    for (int i = 0; i < length; ++i) {
        const int colour = i % 2;
        std::vector<BoardPoint> legal;
        // The board is set to the current end of the line before each move, so legality reflects
        // the moves so far.
        board.setPosition(node);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (board.isLegalMove(1 - colour, x, y))
                    legal.push_back({x, y});
        // For example, 30 legal points and a random value of 95 pick legal[95 % 30], which is
        // legal[5].
        const BoardPoint point = legal.empty() ? kPassPoint : legal[random() % legal.size()];
        // The appended node becomes the parent of the next move, and the last one returned is the
        // run root.
        node = job_level::framework::appendMove(node, colour, point);
    }
    return node;
}

// Keeps every job for the benchmark to answer at once.
class InstantEngine : public tarn::client::JobOperationInterfaceExtension {
public:
    // Ids count up from 1. The argument is kept for jobArgument, and the id waits in pending until
    // the benchmark answers it.
    std::int32_t submitJob(const tarn::client::JobDescription& job) override
    {
        arguments_[next_] = job.argument;
        pending.push_back(next_);
        return next_++;
    }
    // Aborts report done, and the worker and input calls report failure.
    int abortJob(std::int32_t) override { return kDone; }
    int sendJobinput(std::int32_t, const std::string&) override { return kFailed; }
    int selectWorker(const std::vector<tarn::client::WorkerFilter>&, std::int32_t) override
    {
        return kFailed;
    }
    int selectWorker(const std::vector<std::int32_t>&, std::int32_t, std::int32_t) override
    {
        return kFailed;
    }
    // Returns nullopt for an id never submitted.
    std::optional<std::string> jobArgument(std::int32_t id) const override
    {
        auto found = arguments_.find(id);
        return found == arguments_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    // InstantAnswers derives the result text from the job's node.
    std::string answer(BaseNode* node) { return answers_.answer(node); }

    std::deque<std::int32_t> pending;

private:
    std::int32_t next_ = 1;
    std::map<std::int32_t, std::string> arguments_;
    InstantAnswers answers_;
};

void applyResults(benchmark::State& state, StorageMode mode, bool inMemory)
{
    Tables tables;
    if (!tables.open(mode, inMemory, state))
        return;
    TreeRoot root = createRoot();
    // state.range(0) is the line length, 10 or 40 moves.
    BaseNode* runRoot = randomLine(root.get(), static_cast<int>(state.range(0)));
    job_level::GoUctSettings settings;
    // 2^30 is 1,073,741,824 nodes, far above what the iterations apply.
    settings.bfs.nodeLimit = 1 << 30;
    settings.bfs.maxCores = 2;
    settings.bfs.workFolder = tables.folder();
    {
        job_level::GoUctSearch search(*tables.storage, settings);
        InstantEngine engine;
        Middleware middleware;
        middleware.setJobOperationInterface(&engine);
        search.algorithm().start(&middleware, runRoot);
        // Taken after start, so table setup and the first dispatches are not counted per job.
        const std::uint64_t statementsBefore = tables.statements();
        std::int64_t results = 0;
        const auto started = std::chrono::steady_clock::now();
        // Each iteration applies exactly one result. If nothing is pending, a worker is offered
        // first, and if there is still nothing the benchmark is skipped. The oldest job is
        // answered, then another worker is offered so the search can dispatch again.
        for (auto _ : state) {
            if (engine.pending.empty())
                middleware.onAvailableWorker();
            if (engine.pending.empty()) {
                state.SkipWithError("nothing was dispatched");
                break;
            }
            const std::int32_t job = engine.pending.front();
            engine.pending.pop_front();
            middleware.onMessage(job, engine.answer(middleware.jobNode(job)));
            middleware.onAvailableWorker();
            ++results;
        }
        // A rate counter would divide by this process's CPU time.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.counters["results/s"] = static_cast<double>(results) / wall;
        // max with 1 avoids dividing by zero when no result was applied. For example, 6000
        // statements over 3000 results gives 2.
        state.counters["statements/job"] = static_cast<double>(tables.statements() - statementsBefore)
            / static_cast<double>(std::max<std::int64_t>(results, 1));
        search.algorithm().stop();
        search.algorithm().cancelAll();
    }
}

// A real run from an open position with two workers and the default 3000
// simulations per job: CPU time of this process against that of the
// engine processes.
void realRunWithTwoWorkers(benchmark::State& state)
{
    for (auto _ : state) {
        TreeRoot root = createRoot();
        addTagValue(root.get(), "SZ", "7");
        commitTags();
        // Two moves, at (3, 3) and (2, 4), make the open position the run starts from.
        BaseNode* first = job_level::framework::appendMove(root.get(), 0, {3, 3});
        BaseNode* runRoot = job_level::framework::appendMove(first, 1, {2, 4});
        PollEventLoop loop;
        job_level::JobLevelRun::Request request;
        request.storage.mode = StorageMode::SQLite;
        request.storage.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
        request.pool.program = EDITOR_GO_ENGINE;
        request.pool.workers = 2;
        // state.range(0) caps the number of jobs, 200 in the registration.
        request.search.bfs.jobLimit = static_cast<int>(state.range(0));
        request.search.bfs.workFolder = std::filesystem::temp_directory_path();
        // RUSAGE_CHILDREN covers only children already waited for, so the closing reading comes
        // after run is destroyed at the end of the block.
        rusage selfBefore {};
        rusage childrenBefore {};
        ::getrusage(RUSAGE_SELF, &selfBefore);
        ::getrusage(RUSAGE_CHILDREN, &childrenBefore);
        const auto started = std::chrono::steady_clock::now();
        {
            job_level::JobLevelRun run(loop, request);
            std::string error;
            if (!run.open(error) || !run.start(runRoot, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            while (!run.finished())
                loop.runOnce(std::chrono::milliseconds(100));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        rusage selfAfter {};
        rusage childrenAfter {};
        ::getrusage(RUSAGE_SELF, &selfAfter);
        ::getrusage(RUSAGE_CHILDREN, &childrenAfter);
        // For example, 2 s 900000 us to 3 s 100000 us gives 1 + (-0.8) = 0.2 seconds.
        auto seconds = [](const timeval& a, const timeval& b) {
            return static_cast<double>(b.tv_sec - a.tv_sec)
                + static_cast<double>(b.tv_usec - a.tv_usec) / 1e6;
        };
        const double editor = seconds(selfBefore.ru_utime, selfAfter.ru_utime)
            + seconds(selfBefore.ru_stime, selfAfter.ru_stime);
        const double engines = seconds(childrenBefore.ru_utime, childrenAfter.ru_utime)
            + seconds(childrenBefore.ru_stime, childrenAfter.ru_stime);
        state.counters["wall_s"] = wall;
        state.counters["editor_cpu_s"] = editor;
        state.counters["engines_cpu_s"] = engines;
        // For example, 1 s of editor CPU against 9 s of engine CPU gives 10%.
        state.counters["editor_share_%"] = 100.0 * editor / (editor + engines);
    }
}

} // namespace

BENCHMARK_CAPTURE(applyResults, SQLiteMemory, StorageMode::SQLite, true)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(applyResults, SQLiteFile, StorageMode::SQLite, false)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
// MariaDB runs 200 iterations where the other modes run 3000.
BENCHMARK_CAPTURE(applyResults, MariaDB, StorageMode::MySql, true)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(applyResults, Cache, StorageMode::SQLiteCache, true)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
// One run of 200 jobs, reported in seconds.
BENCHMARK(realRunWithTwoWorkers)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
