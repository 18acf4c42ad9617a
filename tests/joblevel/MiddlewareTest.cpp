/*
 * Tests of Middleware's job bookkeeping, using FakeJobOperations and an algorithm whose answers
 * the test scripts. ScriptedAlgorithm logs each callback it receives as a string in calls. Each
 * test compares that log, the console text and the nodes' job marks with what Middleware should
 * do: refuse bad starts, mark nodes while their jobs are out, ignore unknown job ids, hold results
 * while paused, stop and finalise exactly once, and treat a job that ends without a result as
 * dropped.
 */
#include "joblevel/framework/Middleware.h"

#include "JobLevelTestSupport.h"
#include "joblevel/framework/AlgorithmInterface.h"

#include <gtest/gtest.h>

namespace job_level::framework {
namespace {

// An algorithm whose answers the test sets; it records every call.
class ScriptedAlgorithm : public AlgorithmInterface {
public:
    bool initialize(BaseNode*) override
    {
        // A false return here is the path that prints "Initialize algorithm fail" and leaves the
        // algorithm not running.
        calls.push_back("initialize");
        return initializes;
    }
    bool dispatchOne() override
    {
        calls.push_back("dispatchOne");
        // dispatches is the number of jobs still allowed. At zero the call returns false, which
        // leaves a run idle or, with nothing outstanding, ends it.
        if (dispatches <= 0)
            return false;
        --dispatches;
        // Every job goes to the same node with argument "arg N", where N counts submissions from
        // 1. Because FakeJobOperations also numbers ids from 1, job N carries "arg N".
        submitJob("app", "1", "arg " + std::to_string(++submitted), node);
        return true;
    }
    bool onMessage(std::int32_t jobId, BaseNode* jobNode, const std::string& message) override
    {
        calls.push_back("message " + std::to_string(jobId) + " " + message);
        // All jobs were submitted at node, so any other node here means the middleware paired a
        // result with the wrong job.
        EXPECT_EQ(jobNode, node);
        // Set accepts to false to test what the middleware does with a rejected result.
        return accepts;
    }
    bool isFinished() override { return finished; }
    void finalize() override { calls.push_back("finalize"); }
    void onJobDropped(std::int32_t jobId, std::int32_t workerId, BaseNode*) override
    {
        calls.push_back("dropped " + std::to_string(jobId) + " w" + std::to_string(workerId));
    }

    std::vector<std::string> calls;
    BaseNode* node = nullptr;
    bool initializes = true;
    bool accepts = true;
    bool finished = false;
    int dispatches = 0;
    int submitted = 0;
};

class MiddlewareTest : public testing::Test {
protected:
    void SetUp() override
    {
        move = TestTree::play(tree.root(), 0, 3, 3);
        // The operations must be attached before any start, since submitJob goes through them.
        middleware.setJobOperationInterface(&operations);
        algorithm.node = move;
    }
    // Starts a run that submits `jobs` jobs, one per free worker.
    void startWith(int jobs)
    {
        // start dispatches once by itself and each onAvailableWorker call dispatches one more. So
        // jobs-1 extra calls give jobs 1..jobs outstanding, and calls is cleared so a test sees
        // only what follows.
        algorithm.dispatches = jobs;
        algorithm.start(&middleware, move);
        for (int i = 1; i < jobs; ++i)
            middleware.onAvailableWorker();
        algorithm.calls.clear();
    }
    int finalizations() const
    {
        return static_cast<int>(std::count(algorithm.calls.begin(), algorithm.calls.end(), "finalize"));
    }

    TestTree tree;
    MoveNode* move = nullptr;
    FakeJobOperations operations;
    Middleware middleware;
    ScriptedAlgorithm algorithm;
    ConsoleCapture console;
};

TEST_F(MiddlewareTest, StartRefusesWhatCannotRun)
{
    algorithm.start(&middleware, nullptr);
    // Each null argument is named in the message, and neither failed start reaches initialize.
    EXPECT_EQ(console.written, "ERROR: <Root> of algorithm cannot be null\r\n");
    console.written.clear();
    algorithm.start(nullptr, nullptr);
    EXPECT_EQ(console.written, "ERROR: <Middleware> <Root> of algorithm cannot be null\r\n");
    EXPECT_TRUE(algorithm.calls.empty());

    startWith(1);
    ScriptedAlgorithm other;
    console.written.clear();
    // A second algorithm is refused while the first runs, and the first stays attached; it must be
    // stopped before failing can start.
    other.start(&middleware, move);
    EXPECT_EQ(console.written, "ERROR: Middleware is running other algorithm\r\n");
    EXPECT_EQ(middleware.algorithm(), &algorithm);

    ScriptedAlgorithm failing;
    failing.initializes = false;
    algorithm.stop();
    console.written.clear();
    failing.start(&middleware, move);
    EXPECT_EQ(console.written, "Initialize algorithm fail\r\n");
    EXPECT_FALSE(failing.isRunning());
}

TEST_F(MiddlewareTest, ASubmittedJobMarksItsNodeAndLeavesALineInItsComment)
{
    startWith(2);
    EXPECT_EQ(middleware.outstandingJobs(), 2u);
    EXPECT_TRUE(move->jobMark);
    // The parent counts marked children: two jobs at one child count once, and the mark stays
    // until the last of them reports.
    EXPECT_EQ(tree.root()->jobMarkCount, 1);
    EXPECT_EQ(move->comment, "Submit job 1: arg 1 \r\nSubmit job 2: arg 2 \r\n");
    EXPECT_EQ(operations.jobs.at(1).priority, 5);
    EXPECT_EQ(operations.jobs.at(1).appName, "app");
    middleware.onMessage(1, "B[AA]");
    EXPECT_TRUE(move->jobMark); // job 2 is still out
    middleware.onMessage(2, "B[AB]");
    EXPECT_FALSE(move->jobMark);
    EXPECT_EQ(tree.root()->jobMarkCount, 0);
}

TEST_F(MiddlewareTest, EventsOfUnknownJobsAreLoggedAndIgnored)
{
    startWith(1);
    console.written.clear();
    middleware.onMessage(7, "B[AA]");
    middleware.onJobDropped(8, 3);
    middleware.onMessageDelayed(9, 10, "x");
    middleware.onJobDone(10, 1);
    // Unknown messages, drops and delayed messages are logged, but an unknown onJobDone prints
    // nothing. The algorithm hears of none of them, and job 1 stays outstanding.
    EXPECT_EQ(console.written,
        "Error: Receive message with unknown JID: 7\r\nERROR: JId doesn't exist. (8)\r\n"
        "Error: Receive delayed message with unknown JID: 9\r\n");
    EXPECT_TRUE(algorithm.calls.empty());
    EXPECT_EQ(middleware.outstandingJobs(), 1u);
    EXPECT_EQ(middleware.jobNode(8), nullptr);
}

TEST_F(MiddlewareTest, WhilePausedResultsWaitAndNothingIsDispatchedThenTheyFollowInArrivalOrder)
{
    startWith(3);
    middleware.pause();
    algorithm.dispatches = 5;
    // While paused, results for jobs 3 and 1 queue up, and a free worker dispatches nothing even
    // though five dispatches are allowed. On resume the results are delivered in arrival order and
    // then a single dispatch follows.
    middleware.onMessage(3, "third");
    middleware.onMessage(1, "first");
    middleware.onAvailableWorker();
    EXPECT_TRUE(algorithm.calls.empty());
    EXPECT_EQ(middleware.outstandingJobs(), 3u);
    middleware.resume();
    EXPECT_EQ(middleware.mode(), Middleware::kRunning);
    EXPECT_EQ(
        algorithm.calls, (std::vector<std::string> {"message 3 third", "message 1 first", "dispatchOne"}));
}

TEST_F(MiddlewareTest, ARunFinishedWithTwoJobsOutIsStoppedAtOnceAndFinalisedOnceWhenTheLastReports)
{
    startWith(3);
    // The finish test runs after each result: the run stops right after job 1. finalize waits
    // until jobs 2 and 3 have reported or dropped, and later messages or free workers change
    // nothing.
    algorithm.finished = true;
    middleware.onMessage(1, "win");
    EXPECT_FALSE(algorithm.isRunning());
    EXPECT_EQ(finalizations(), 0);
    middleware.onMessage(2, "late result");
    EXPECT_EQ(finalizations(), 0);
    middleware.onJobDropped(3, 2);
    EXPECT_EQ(finalizations(), 1);
    middleware.onMessage(3, "after the end");
    middleware.onAvailableWorker();
    EXPECT_EQ(finalizations(), 1);
    EXPECT_EQ(algorithm.calls,
        (std::vector<std::string> {"message 1 win", "message 2 late result", "dropped 3 w2", "finalize"}));
}

TEST_F(MiddlewareTest, ARejectedResultStillFreesItsNodeAndRunsTheFinishTest)
{
    startWith(1);
    algorithm.accepts = false;
    algorithm.finished = true;
    // Even a rejected result clears the node's job mark, and the finish test still ends the run.
    middleware.onMessage(1, "garbage");
    EXPECT_FALSE(move->jobMark);
    EXPECT_FALSE(algorithm.isRunning());
    EXPECT_EQ(finalizations(), 1);
}

TEST_F(MiddlewareTest, AJobThatEndsWithoutAResultIsTakenForDropped)
{
    startWith(2);
    middleware.onMessage(1, "answer");
    // onJobDone after a result adds nothing. Job 2 ended with no result, so it reaches the
    // algorithm as a drop from worker 2.
    middleware.onJobDone(1, 1); // after its result: nothing more
    middleware.onJobDone(2, 2);
    EXPECT_EQ(algorithm.calls, (std::vector<std::string> {"message 1 answer", "dropped 2 w2"}));
    EXPECT_EQ(middleware.outstandingJobs(), 0u);
    EXPECT_FALSE(move->jobMark);
}

TEST_F(MiddlewareTest, ADropWhoseResultWaitsInThePauseIsIgnored)
{
    startWith(1);
    middleware.pause();
    middleware.onMessage(1, "answer");
    // The result of job 1 is already queued by the pause, so the drop and done that follow it
    // never become a dropped call.
    middleware.onJobDropped(1, 1);
    middleware.onJobDone(1, 1);
    middleware.resume();
    EXPECT_EQ(algorithm.calls.front(), "message 1 answer");
    EXPECT_EQ(std::count(algorithm.calls.begin(), algorithm.calls.end(), "dropped 1 w1"), 0);
}

TEST_F(MiddlewareTest, ARunWithNothingToDispatchAndNothingOutstandingEnds)
{
    // With nothing to dispatch and no jobs out, start ends the run at once: initialize, one failed
    // dispatch, then finalize.
    algorithm.start(&middleware, move);
    EXPECT_FALSE(algorithm.isRunning());
    EXPECT_EQ(algorithm.calls, (std::vector<std::string> {"initialize", "dispatchOne", "finalize"}));
    EXPECT_TRUE(middleware.isFinalized());
}

TEST_F(MiddlewareTest, AnIdleRunTriesAgainWhenAResultArrives)
{
    startWith(1);
    // The failed dispatch leaves the run idle, not finished, while job 1 is out; its result then
    // brings one more dispatch attempt.
    middleware.onAvailableWorker(); // nothing more to dispatch: idle
    EXPECT_TRUE(middleware.isIdle());
    algorithm.dispatches = 1;
    algorithm.calls.clear();
    middleware.onMessage(1, "opens new work");
    EXPECT_EQ(algorithm.calls, (std::vector<std::string> {"message 1 opens new work", "dispatchOne"}));
    EXPECT_EQ(middleware.outstandingJobs(), 1u);
    EXPECT_TRUE(algorithm.isRunning());
}

TEST_F(MiddlewareTest, TakingAllJobsEmptiesTheTableAndClearsTheMarks)
{
    startWith(2);
    // The taken pairs are (job id, node), with job 1 first, and taking them clears the marks.
    // After stop, finishIfDrained finalises because no jobs remain.
    auto taken = middleware.takeAllJobs();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].first, 1);
    EXPECT_EQ(taken[1].second, move);
    EXPECT_FALSE(move->jobMark);
    algorithm.stop();
    middleware.finishIfDrained();
    EXPECT_EQ(finalizations(), 1);
}

} // namespace
} // namespace job_level::framework
