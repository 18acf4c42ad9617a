// The replay agent in a real run: a UCT search from a 7x7 position with two
// local stand-in engines, once with the agent recording it into a log and
// once without, as this process's CPU time per job (the engines' time is
// theirs); then that log replayed headless, the search rebuilding its tree
// on tables in memory with every job answered from the log, as log rows per
// second of wall time.
#include "config/IniSettings.h"
#include "grid/PollEventLoop.h"
#include "joblevel/JobLevelRun.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/TagTable.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"
#include "replay/ReplayNodePath.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace job_level;

constexpr int kSimulations = 300;

std::filesystem::path benchFolder()
{
    // One folder per process, named with the pid, holds the settings, the agent's log folder and
    // the recorded log; main removes it after all benchmarks.
    return std::filesystem::temp_directory_path() / ("editor_run_replay_bench_" + std::to_string(getpid()));
}

// The log the recording benchmark wrote, for the replay benchmark.
std::filesystem::path recordedLog;

// Counts only this process (RUSAGE_SELF), user plus system time, so the engines' child processes
// are left out; e.g. 1 s 600000 us user and 0 s 500000 us system give 1 + 1.1 = 2.1 s.
double cpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// jobs becomes the search's job limit; the replay benchmark passes 0 jobs and one worker.
JobLevelRun::Request runRequest(int jobs, int workers)
{
    JobLevelRun::Request request;
    request.storage.mode = StorageMode::SQLite;
    request.storage.inMemorySQLite = true;
    request.storage.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
    request.pool.program = EDITOR_GO_ENGINE;
    request.pool.workers = workers;
    request.search.bfs.jobLimit = jobs;
    request.search.bfs.workFolder = benchFolder();
    request.search.go.simulations = kSimulations;
    return request;
}

// Settings at their defaults and the agent enabled, quiet; put back at the end.
class AgentSession {
public:
    // The folder must exist before the settings and the agent's log folder are placed inside it.
    AgentSession()
    {
        std::filesystem::create_directories(benchFolder());
        settings_ = std::make_unique<IniSettings>(benchFolder() / "ini");
        replayAgent().database().setLogFolder(benchFolder() / "log");
        replayAgent().enable();
    }
    // The agent releases its run, is reset and disabled before the settings object goes.
    ~AgentSession()
    {
        ReplayAgent& agent = replayAgent();
        agent.releaseRun();
        agent.reset();
        agent.disable();
        settings_.reset();
    }

private:
    std::unique_ptr<IniSettings> settings_;
};

void recordedRun(benchmark::State& state, bool logging)
{
    // One iteration parses the 7x7 record, runs the search to the job limit and reports this
    // process's CPU time divided by that limit.
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        AgentSession session;
        TreeRoot root = createRoot();
        GoSgfParser parser;
        if (!parser.parseSgf("(;GM[1]SZ[7]JLALG[UCT];B[dd];W[ce])", root.get())) {
            state.SkipWithError("the record does not parse");
            break;
        }
        // The run starts at the node two links down from the parsed tree's root.
        BaseNode* runRoot = root->down->down;
        PollEventLoop loop;
        JobLevelRun::Request request = runRequest(jobs, 2);
        if (logging) {
            // Recording mode, with any earlier file removed so the log holds only this run; its
            // path stays in recordedLog for BM_RunReplayed.
            replayAgent().setTargetMode(ReplayMode::fromId(ReplayMode::kLog));
            recordedLog = benchFolder() / "run.s3db";
            std::filesystem::remove(recordedLog);
            replayAgent().database().setPath(recordedLog);
            request.interposer = &replayAgent();
        }
        // The run object is built and destroyed between the two readings, so opening and tearing
        // down the run count too; e.g. 3 s of CPU over 200 jobs gives 15 ms per job.
        const double cpuBefore = cpuSeconds();
        {
            JobLevelRun run(loop, request);
            std::string error;
            if (!run.open(error) || !run.start(runRoot, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            // Start must have switched the agent to logging, or the figure would be that of an
            // unrecorded run.
            if (logging && !replayAgent().currentMode().logs()) {
                state.SkipWithError("the run is not recorded");
                break;
            }
            while (!run.finished())
                loop.runOnce(std::chrono::milliseconds(100));
        }
        state.counters["editor_cpu_ms_per_job"] = 1000.0 * (cpuSeconds() - cpuBefore) / jobs;
    }
}

void BM_RunRecorded(benchmark::State& state)
{
    recordedRun(state, true);
}

void BM_RunNotRecorded(benchmark::State& state)
{
    recordedRun(state, false);
}

// Depends on BM_RunRecorded having run earlier in this process, which the registration order below
// gives; a filter that leaves it out makes this benchmark skip.
void BM_RunReplayed(benchmark::State& state)
{
    if (recordedLog.empty()) {
        state.SkipWithError("no recorded run");
        return;
    }
    for (auto _ : state) {
        AgentSession session;
        ReplayAgent& agent = replayAgent();
        agent.setTargetMode(ReplayMode::fromId(ReplayMode::kReplayUct));
        agent.setDatabasePath(recordedLog);
        const std::optional<ReplayEnvironment>& logged = agent.loggedEnvironment();
        TreeRoot tree = createRoot();
        GoSgfParser parser;
        // The log's ROOT argument is the path of the run's start node within the logged record,
        // found again once that record is parsed.
        std::optional<std::string> rootPath
            = logged ? argumentValue(logged->arguments, "ROOT") : std::nullopt;
        if (!rootPath || !parser.parseSgf(logged->sgfData, tree.get())) {
            state.SkipWithError("the log cannot be read");
            break;
        }
        BaseNode* root = nodeAtReplayPath(tree.get(), *rootPath);
        // The id of the last row the log holds, which the replay must reach.
        const std::int32_t rows = agent.database().lastLogId();
        PollEventLoop loop;
        JobLevelRun::Request request = runRequest(0, 1);
        request.interposer = &agent;
        JobLevelRun run(loop, request);
        std::string error;
        bool started = false;
        // started is set only inside the entry point; if the root was not found or the run did not
        // open, nothing is registered and the iteration skips.
        if (root && run.open(error))
            agent.registerEntryPoint("REPLAY/UCT", [&] { started = run.start(root, error); });
        // The clock starts before startReplay, so the start of the search counts in the wall time.
        const auto begin = std::chrono::steady_clock::now();
        agent.startReplay();
        if (!started) {
            state.SkipWithError(("the replay did not start: " + error).c_str());
            break;
        }
        // Rows are played one after another, with no event loop in between.
        while (agent.wantsReplayStep())
            agent.processNextReplay();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (agent.lastPlayedRow() != rows)
            state.SkipWithError("the replay did not reach the end of the log");
        state.counters["rows"] = rows;
        // For example, 6000 rows in 0.5 s give 12000 rows per second.
        state.counters["rows_per_s"] = rows / wall;
        if (!run.finished())
            run.interrupt();
        flushAllTags();
    }
}

} // namespace

// Registered in this order so that the unrecorded and recorded runs precede the replay, each once.
BENCHMARK(BM_RunNotRecorded)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RunRecorded)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RunReplayed)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchFolder());
    return 0;
}
