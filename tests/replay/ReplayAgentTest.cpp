/*
 * Tests ReplayAgent end to end. A live run is recorded through the agent's proxies into a log in
 * the temporary folder, and a fresh ScriptedSearch then replays it. runner stands in for the grid,
 * so its counters show whether a replay reached it. recordRun drives a fixed sequence of worker,
 * message, done and drop events. startReplay points the agent at a log, which restores the target
 * mode, registers the REPLAY/UCT entry point and starts. Further tests cover mismatches, pausing,
 * isolation from the grid, one log per run, repeated initialize, pass-through while disabled, and
 * the event codes sent.
 */
#include "replay/ReplayAgent.h"

#include "replay/ReplayAgentFixture.h"
#include "replay/ScriptedRun.h"

#include <gtest/gtest.h>

using namespace job_level;

namespace {

// Every test opens this record. Runs start at its last main-line move, W[cc].
const char* const kRecord = "(;GM[1]SZ[7]JLALG[UCT];B[dd];W[cc])";

class ReplayAgentTest : public ReplayAgentFixture {
protected:
    void SetUp() override
    {
        ReplayAgentFixture::SetUp();
        openRecord(kRecord);
        agent().jobOperationAgent().setTarget(&runner);
    }

    ReplayAgent& agent() { return replayAgent(); }
    // The last move of the main line.
    BaseNode* runRoot()
    {
        BaseNode* node = document.root();
        while (node->down)
            node = node->down;
        return node;
    }

    // A live run through the proxies while logging: three workers, results
    // that arrive out of order, a drop, and texts that need quoting.
    std::filesystem::path recordRun(ScriptedSearch& search)
    {
        agent().middlewareEventAgent().setTarget(&search);
        // Initializing with the target mode set to log switches the current mode to kLog and opens
        // a new log.
        EXPECT_TRUE(agent().initialize(runRoot()));
        EXPECT_EQ(agent().currentMode().id, ReplayMode::kLog);
        search.onAvailableWorker(); // the middleware's first dispatch, not through the proxy
        MiddlewareEventInterfaceAgent& grid = agent().middlewareEventAgent();
        grid.onAvailableWorker();
        grid.onAvailableWorker();
        grid.onJobAssignDone(101);
        grid.onMessage(102, "B[DC] WR[0.4] C[it's \"here\"]");
        grid.onJobDone(102, 1);
        // From here on, a result makes the search dispatch a new job, so the log records submits
        // made inside a result's handling.
        search.dispatchOnResult = true;
        grid.onMessage(101, "W[CC] WR[0.6]");
        grid.onJobDropped(103, 3);
        grid.onAvailableWorker();
        grid.onMessage(104, "'); DROP TABLE JobLog; --");
        // The path is taken before finalize ends the run.
        std::filesystem::path log = agent().database().path();
        agent().finalize();
        EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
        // finalize returns the current mode to none but keeps the target at log, so the next
        // initialize logs again.
        EXPECT_EQ(agent().targetMode().id, ReplayMode::kLog);
        return log;
    }

    // Opens the log and starts its replay through the registered entry point.
    void startReplay(const std::filesystem::path& log, ScriptedSearch& search)
    {
        agent().middlewareEventAgent().setTarget(&search);
        // Setting the path reads the log and restores the target mode from it.
        agent().setDatabasePath(log);
        EXPECT_EQ(agent().targetMode().id, ReplayMode::kReplayUct) << "restored from the log's MODE:UCT";
        agent().registerEntryPoint("REPLAY/UCT", [&] {
            if (agent().initialize(runRoot()))
                search.onAvailableWorker();
        });
        agent().startReplay();
    }

    void replayToTheEnd()
    {
        // The 1000-step cap keeps a replay that never ends from hanging the test.
        for (int steps = 0; agent().wantsReplayStep() && steps < 1000; ++steps)
            agent().processNextReplay();
    }

    FakeJobRunner runner;
};

TEST_F(ReplayAgentTest, AReplayedRunHearsWhatTheRecordedRunHeard)
{
    ScriptedSearch live(agent().jobOperationAgent(), 5);
    std::filesystem::path log = recordRun(live);
    EXPECT_EQ(log.parent_path(), folder.path() / "log");
    // Pins the grid's next job id after the live run, so the check after the replay can show
    // whether any new job reached runner.
    EXPECT_EQ(runner.nextId, 106);

    ScriptedSearch replayed(agent().jobOperationAgent(), 5);
    replayed.dispatchOnResult = false;
    startReplay(log, replayed);
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kReplayUct);
    // The recorded run switched to dispatching from results half way; the
    // replay follows the log's order either way.
    for (int steps = 0; agent().wantsReplayStep() && steps < 1000; ++steps) {
        // Switching at log row 4 mirrors the point where the live run switched; the replay follows
        // the log's order either way.
        if (agent().currentRow().logId == 4)
            replayed.dispatchOnResult = true;
        agent().processNextReplay();
    }
    std::vector<std::string> heard;
    for (const std::string& line : live.journal) {
        // Assignment and done notices are left out of the comparison; every other line the live
        // search heard must match the replay's journal.
        if (!line.starts_with("assigned") && !line.starts_with("done"))
            heard.push_back(line);
    }
    EXPECT_EQ(replayed.journal, heard);
    // runner's next id is unchanged, so no job reached the grid during the replay.
    EXPECT_EQ(runner.nextId, 106) << "a replay sent a job to the grid";
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
    EXPECT_NE(console.text().find("no replay log remaining, replay done"), std::string::npos)
        << console.text();
}

// The log ends with a job submitted while the last result was handled: it
// is played, though no step of its own takes it.
TEST_F(ReplayAgentTest, AJobSubmittedOnTheLastResultIsPlayedToo)
{
    ScriptedSearch live(agent().jobOperationAgent(), 6);
    std::filesystem::path log = recordRun(live);
    ASSERT_TRUE(live.journal.back().starts_with("submit ")) << live.journal.back();

    ScriptedSearch replayed(agent().jobOperationAgent(), 6);
    startReplay(log, replayed);
    const std::int32_t rows = agent().database().lastLogId();
    for (int steps = 0; agent().wantsReplayStep() && steps < 1000; ++steps) {
        if (agent().currentRow().logId == 4)
            replayed.dispatchOnResult = true;
        agent().processNextReplay();
    }
    EXPECT_EQ(replayed.journal.back(), live.journal.back());
    // The current row stays below the last row, yet lastPlayedRow reaches it: the final submit was
    // played inside the last result's step.
    EXPECT_LT(agent().currentRow().logId, rows);
    EXPECT_EQ(agent().lastPlayedRow(), rows);
}

TEST_F(ReplayAgentTest, ArgumentMismatchEndsTheReplay)
{
    ScriptedSearch live(agent().jobOperationAgent(), 2);
    std::filesystem::path log = recordRun(live);
    ScriptedSearch other(agent().jobOperationAgent(), 2);
    // A different argument prefix makes the first submit differ from the logged argument.
    other.argumentPrefix = "-mode jlmcts -conf_str 'other ";
    startReplay(log, other);
    // The mismatched submit gets job id 0, and the console shows both the current argument and the
    // logged one.
    EXPECT_EQ(other.journal.front(), "submit -mode jlmcts -conf_str 'other 1 -> 0");
    EXPECT_NE(console.text().find(
                  "[error] replay failed. argument mismatch:\r\n[error]  now: -mode jlmcts -conf_str "
                  "'other 1\r\n[error]  log: -mode jlmcts -conf_str 'job 1"),
        std::string::npos)
        << console.text();
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
    // After the failure the current mode is none and the target mode goes back to log.
    EXPECT_EQ(agent().targetMode().id, ReplayMode::kLog);
    EXPECT_FALSE(agent().wantsReplayStep());
}

TEST_F(ReplayAgentTest, AStepThatSubmitsNothingPausesTheReplay)
{
    ScriptedSearch live(agent().jobOperationAgent(), 5);
    std::filesystem::path log = recordRun(live);
    // With only one job this search runs out of submits before the log does.
    ScriptedSearch starved(agent().jobOperationAgent(), 1);
    startReplay(log, starved);
    replayToTheEnd();
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kReplayUct);
    EXPECT_FALSE(agent().runnable());
    // The replay pauses at row 2. It stays in replay mode but is no longer runnable.
    EXPECT_EQ(agent().currentRow().logId, 2);
    EXPECT_NE(console.text().find("[error] replay paused: the search submitted no job for log row 2"),
        std::string::npos);
}

TEST_F(ReplayAgentTest, DuringAReplayTheGridIsNeitherAskedNorHeard)
{
    ScriptedSearch live(agent().jobOperationAgent(), 5);
    std::filesystem::path log = recordRun(live);
    ScriptedSearch replayed(agent().jobOperationAgent(), 5);
    startReplay(log, replayed);
    std::size_t heard = replayed.journal.size();
    // Grid events that arrive during a replay must not reach the search.
    agent().middlewareEventAgent().onMessage(999, "late result from a real worker");
    agent().middlewareEventAgent().onAvailableWorker();
    EXPECT_EQ(replayed.journal.size(), heard);
    JobOperationInterfaceAgent& jobs = agent().jobOperationAgent();
    EXPECT_EQ(jobs.abortJob(101), 0);
    EXPECT_EQ(jobs.sendJobinput(101, "input"), 0);
    EXPECT_EQ(jobs.selectWorker(std::vector<std::int32_t> {1}, 1, 1), 0);
    EXPECT_EQ(jobs.selectWorker(std::vector<tarn::client::WorkerFilter> {}, 1), 0);
    // Each job operation answers 0 without calling runner.
    EXPECT_EQ(runner.calls, 0);
    // jobArgument answers from the log, so the drop log still gets the recorded argument.
    EXPECT_EQ(jobs.jobArgument(101), "-mode jlmcts -conf_str 'job 1")
        << "the drop log reads the logged argument";
}

TEST_F(ReplayAgentTest, AReplayOfAnotherGameDoesNotStart)
{
    ScriptedSearch live(agent().jobOperationAgent(), 2);
    std::filesystem::path log = recordRun(live);
    // The same board with a different first move fails the environment check, so nothing is
    // replayed.
    openRecord("(;GM[1]SZ[7]JLALG[UCT];B[ee];W[cc])");
    ScriptedSearch replayed(agent().jobOperationAgent(), 2);
    startReplay(log, replayed);
    EXPECT_TRUE(replayed.journal.empty()) << "the run went on although the log did not fit";
    EXPECT_NE(
        console.text().find("[error] initialize(): verifyLogInfo: environment mismatch"), std::string::npos);
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
}

TEST_F(ReplayAgentTest, EveryLoggedRunGetsALogOfItsOwn)
{
    // With the clock fixed, the two runs a second apart must get different log paths.
    setReplayClock([] { return LocalTime {2024, 3, 7, 14, 5, 9, 0}; });
    ScriptedSearch first(agent().jobOperationAgent(), 1);
    std::filesystem::path firstLog = recordRun(first);
    setReplayClock([] { return LocalTime {2024, 3, 7, 14, 5, 10, 0}; });
    ScriptedSearch second(agent().jobOperationAgent(), 1);
    std::filesystem::path secondLog = recordRun(second);
    EXPECT_NE(firstLog, secondLog);

    // Pointing at a log that already holds a run makes initialize report the problem and skip
    // logging, but the run still starts.
    agent().database().setPath(firstLog);
    EXPECT_TRUE(agent().initialize(runRoot())) << "a logging problem does not stop a live run";
    EXPECT_NE(console.text().find("[error] initialize(): the log already holds a run: " + firstLog.string()),
        std::string::npos);
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
}

TEST_F(ReplayAgentTest, InitializingTwiceChangesNothing)
{
    ASSERT_TRUE(agent().initialize(runRoot()));
    std::filesystem::path log = agent().database().path();
    // A second initialize while logging reports nothing to do and keeps the mode and the log path.
    EXPECT_TRUE(agent().initialize(runRoot()));
    EXPECT_NE(console.text().find("[error] initialize(): nothing to initialize"), std::string::npos);
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kLog);
    EXPECT_EQ(agent().database().path(), log);
}

TEST_F(ReplayAgentTest, WhileDisabledTheProxiesOnlyPassCallsOn)
{
    ASSERT_TRUE(agent().disable());
    ScriptedSearch search(agent().jobOperationAgent(), 1);
    agent().middlewareEventAgent().setTarget(&search);
    console.clear();
    agent().middlewareEventAgent().onAvailableWorker();
    agent().middlewareEventAgent().onMessage(101, "B[DC]");
    EXPECT_EQ(search.journal,
        (std::vector<std::string> {"submit -mode jlmcts -conf_str 'job 1 -> 101", "result 101 B[DC]"}));
    EXPECT_EQ(console.text(), "");
    // Leaves the agent enabled, as SetUp had it.
    ASSERT_TRUE(agent().enable());
}

TEST_F(ReplayAgentTest, EnablingAndDisablingWaitForTheRunToEnd)
{
    // While a run is active, disable refuses. After the run ends, enable refuses because the agent
    // was never disabled.
    agent().setRunActive(true);
    EXPECT_FALSE(agent().disable());
    EXPECT_NE(console.text().find("[error] ReplayAgent disable failed: Job-Level is running now"),
        std::string::npos);
    agent().setRunActive(false);
    EXPECT_FALSE(agent().enable());
    EXPECT_NE(
        console.text().find("ReplayAgent enable failed: current mode != MODE_DISABLED"), std::string::npos);
}

TEST_F(ReplayAgentTest, EitherReplayNameStartsTheUctRun)
{
    int started = 0;
    agent().registerEntryPoint("REPLAY/UCT", [&] { ++started; });
    // REPLAY/MCTS reaches the REPLAY/UCT entry point. REPLAY/PNS finds no entry point and only
    // logs an error.
    agent().setTargetMode(ReplayMode::fromText("REPLAY/MCTS"));
    agent().startReplay();
    EXPECT_EQ(started, 1);
    agent().setTargetMode(ReplayMode::fromText("REPLAY/PNS"));
    agent().startReplay();
    EXPECT_EQ(started, 1);
    EXPECT_NE(console.text().find("[error] no entry point for REPLAY/PNS"), std::string::npos);
}

TEST_F(ReplayAgentTest, EventsOfALoggedRunAreLive)
{
    std::vector<std::uint32_t> codes;
    // A local listener collects event codes; it is enabled only around initialize and one
    // dispatch.
    struct Recorder : ReplayEvent::Listener {
        std::vector<std::uint32_t>* codes = nullptr;
        void onEvent(const ReplayEventRecord& record) override { codes->push_back(record.code); }
    } recorder;
    recorder.codes = &codes;
    recorder.enable();
    ScriptedSearch live(agent().jobOperationAgent(), 1);
    agent().middlewareEventAgent().setTarget(&live);
    ASSERT_TRUE(agent().initialize(runRoot()));
    agent().middlewareEventAgent().onAvailableWorker();
    recorder.disable();
    // initialize before/after around the mode and runnable changes, then
    // onAvailableWorker around submitJob, all with 0x80.
    EXPECT_EQ(codes,
        (std::vector<std::uint32_t> {0x9D, 0xA1, 0xA0, 0xA1, 0xA0, 0x9C, 0x228D, 0x4195, 0x4194, 0x228C}));
}

} // namespace
