// The replay agent's own cost, without a search: logging one job (its
// dispatch row and its result row) against passing the same calls through
// a disabled agent, and replaying a log of 100,000 jobs (200,000 rows)
// step by step, as the idle pump does.
#include "config/IniSettings.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "replay/ReplayAgent.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace job_level;

// Submits "job N" for every free worker and takes every result.
class CountingSearch : public framework::MiddlewareEventInterface {
public:
    // Sends every job through the given interface and keeps the last id for the matching
    // onMessage.
    explicit CountingSearch(tarn::client::JobOperationInterfaceExtension& jobs)
        : jobs_(jobs)
    {
    }
    void onAvailableWorker() override
    {
        // The job= counter makes each submitted argument different.
        job_.argument = "-mode jlmcts -conf_str PATH=;B[DD];W[CC]:SIM_MAXNODE_COUNT_LIMIT=3000:job="
            + std::to_string(++submitted);
        lastId = jobs_.submitJob(job_);
    }
    void onMessage(std::int32_t, const std::string&) override { ++results; }
    void onJobAssignDone(std::int32_t) override { }
    void onJobDropped(std::int32_t, std::int32_t) override { }
    void onJobDone(std::int32_t, std::int32_t) override { }
    void onMessageDelayed(std::int32_t, std::int32_t, const std::string&) override { }

    int submitted = 0;
    int results = 0;
    std::int32_t lastId = 0;

private:
    tarn::client::JobOperationInterfaceExtension& jobs_;
    tarn::client::JobDescription job_;
};

// Accepts every call. Ids count up from 1, and no job argument is ever known.
class CountingRunner : public tarn::client::JobOperationInterfaceExtension {
public:
    std::int32_t submitJob(const tarn::client::JobDescription&) override { return ++lastId; }
    int abortJob(std::int32_t) override { return 0; }
    int sendJobinput(std::int32_t, const std::string&) override { return 0; }
    int selectWorker(const std::vector<tarn::client::WorkerFilter>&, std::int32_t) override { return 0; }
    int selectWorker(const std::vector<std::int32_t>&, std::int32_t, std::int32_t) override { return 0; }
    std::optional<std::string> jobArgument(std::int32_t) const override { return std::nullopt; }

    std::int32_t lastId = 0;
};

// The same result text answers every job.
const std::string kResult
    = "B[DC] WR[0.4123] CWIN[0] LAST[0] CLEGALBITMAP[0x1ffffffffffff] RLEGALBITMAP[0x1ffffffffffff]";

// Set by Bench's constructor to the second move of its record.
BaseNode* runRootNode = nullptr;

// The root of the benchmark's run: the last move of its record.
BaseNode* runRoot()
{
    return runRootNode;
}

// Settings, a document with a run's record, and the agent enabled on them.
class Bench {
public:
    // Writes a two-move record, opens it, and points the shared agent at a log folder, the
    // document and the runner. Because replayAgent() is shared, the destructor must undo all of
    // it.
    Bench()
        : folder_(
            std::filesystem::temp_directory_path() / ("editor_replay_bench_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        settings_ = std::make_unique<IniSettings>(folder_ / "ini");
        std::ofstream(folder_ / "record.sgf") << "(;GM[1]SZ[7]JLALG[UCT];B[dd];W[cc])";
        document_.openDocument(folder_ / "record.sgf");
        runRootNode = document_.root()->down->down;
        ReplayAgent& agent = replayAgent();
        agent.database().setLogFolder(folder_ / "log");
        agent.setDocument(&document_);
        agent.jobOperationAgent().setTarget(&runner_);
        agent.enable();
    }
    // Resets and detaches the shared agent before document_ and runner_ are destroyed, so it keeps
    // no pointer to them.
    ~Bench()
    {
        ReplayAgent& agent = replayAgent();
        agent.reset();
        agent.disable();
        agent.setDocument(nullptr);
        agent.jobOperationAgent().setTarget(nullptr);
        agent.middlewareEventAgent().setTarget(nullptr);
        settings_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Records jobs through the proxies; returns the log.
    std::filesystem::path record(int jobs)
    {
        ReplayAgent& agent = replayAgent();
        CountingSearch search(agent.jobOperationAgent());
        agent.middlewareEventAgent().setTarget(&search);
        agent.setDatabasePath({});
        agent.initialize(runRoot());
        for (int i = 0; i < jobs; ++i) {
            agent.middlewareEventAgent().onAvailableWorker();
            agent.middlewareEventAgent().onMessage(search.lastId, kResult);
        }
        // Taken before finalize.
        std::filesystem::path log = agent.database().path();
        agent.finalize();
        return log;
    }

    CountingRunner& runner() { return runner_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<IniSettings> settings_;
    GoSgfParser parser_;
    GoSgfSerializer serializer_;
    GoEditorDoc document_ {parser_, serializer_};
    CountingRunner runner_;
};

void BM_OneJob(benchmark::State& state, bool logging)
{
    Bench bench;
    ReplayAgent& agent = replayAgent();
    CountingSearch search(agent.jobOperationAgent());
    agent.middlewareEventAgent().setTarget(&search);
    // Logging initializes the agent on the run root. Passing through disables it and re-enables it
    // after the loop, so the next Bench finds it enabled.
    if (logging) {
        agent.initialize(runRoot());
        if (!agent.currentMode().logs())
            state.SkipWithError("not logging");
    } else {
        agent.disable();
    }
    for (auto _ : state) {
        agent.middlewareEventAgent().onAvailableWorker();
        agent.middlewareEventAgent().onMessage(search.lastId, kResult);
    }
    state.SetItemsProcessed(state.iterations());
    if (logging) {
        // The last log row id, two rows per logged job.
        state.counters["rows"] = agent.database().lastLogId();
        agent.finalize();
    } else
        agent.enable();
}

void BM_LoggedJob(benchmark::State& state)
{
    BM_OneJob(state, true);
}

void BM_PassedThroughJob(benchmark::State& state)
{
    BM_OneJob(state, false);
}

void BM_ReplayLog(benchmark::State& state)
{
    Bench bench;
    const int jobs = static_cast<int>(state.range(0));
    // Recording happens once, before the timed loop.
    std::filesystem::path log = bench.record(jobs);
    ReplayAgent& agent = replayAgent();
    std::int64_t steps = 0;
    for (auto _ : state) {
        CountingSearch search(agent.jobOperationAgent());
        agent.middlewareEventAgent().setTarget(&search);
        agent.setTargetMode(ReplayMode::fromId(ReplayMode::kReplayUct));
        agent.setDatabasePath(log);
        agent.initialize(runRoot());
        // One worker offer starts the replay; each step then replays one logged row until the
        // agent stops asking.
        search.onAvailableWorker();
        while (agent.wantsReplayStep()) {
            agent.processNextReplay();
            ++steps;
        }
        // Every logged result must reach the search, one per job.
        if (search.results != jobs)
            state.SkipWithError("the replay did not reach the end of the log");
    }
    state.SetItemsProcessed(steps);
    // Two rows per job: its dispatch and its result.
    state.counters["rows"] = 2.0 * jobs;
}

} // namespace

BENCHMARK(BM_LoggedJob);
BENCHMARK(BM_PassedThroughJob);
BENCHMARK(BM_ReplayLog)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
