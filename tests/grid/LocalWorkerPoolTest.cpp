/*
 * Checks LocalWorkerPool, which runs a program once per submitted job on a set number of workers.
 * It is driven by a PollEventLoop and reports to a MiddlewareEventInterface listener.
 * RecordingListener turns each event into a line of text, and runUntil turns the loop until enough
 * lines have arrived. System programs stand in as engines: echo shows how arguments are split,
 * false, true and a missing path cover failures, sleep covers time limits and abort, and yes
 * covers too much output. The tests also check queuing, aborting, and that destroying the pool
 * raises nothing more.
 */
#include "grid/LocalWorkerPool.h"

#include "grid/MiddlewareEventInterface.h"
#include "grid/PollEventLoop.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using tarn::client::JobDescription;
using tarn::client::LocalWorkerPool;

namespace {

// Every event as a line: "available", "assigned 1", "message 1 text",
// "done 1 w2", "dropped 1 w2".
class RecordingListener : public job_level::framework::MiddlewareEventInterface {
public:
    void onAvailableWorker() override { events.push_back("available"); }
    void onMessage(std::int32_t id, const std::string& message) override
    {
        events.push_back("message " + std::to_string(id) + " " + message);
    }
    void onJobAssignDone(std::int32_t id) override { events.push_back("assigned " + std::to_string(id)); }
    void onJobDropped(std::int32_t id, std::int32_t worker) override
    {
        events.push_back("dropped " + std::to_string(id) + " w" + std::to_string(worker));
        // Records the job's argument while the drop is reported, to show the pool still knows it
        // at that point.
        if (pool)
            arguments.push_back(pool->jobArgument(id).value_or("?"));
    }
    void onJobDone(std::int32_t id, std::int32_t worker) override
    {
        events.push_back("done " + std::to_string(id) + " w" + std::to_string(worker));
    }
    // Delayed messages are not recorded, so they never count toward runUntil.
    void onMessageDelayed(std::int32_t, std::int32_t, const std::string&) override { }

    std::vector<std::string> events;
    std::vector<std::string> arguments;
    LocalWorkerPool* pool = nullptr;
};

// An empty maxTime is the default, so only the job that sets a time gets one.
JobDescription job(std::string argument, std::string maxTime = "")
{
    JobDescription description;
    description.appName = "test";
    description.argument = std::move(argument);
    description.maxTime = std::move(maxTime);
    return description;
}

class LocalWorkerPoolTest : public testing::Test {
protected:
    // Wires the listener both ways, the pool to the listener and the listener to the pool, so drop
    // events can look up arguments.
    std::unique_ptr<LocalWorkerPool> makePool(const std::filesystem::path& program, int workers)
    {
        LocalWorkerPool::Settings settings;
        settings.program = program;
        settings.workers = workers;
        settings.timeLimit = 20s;
        auto pool = std::make_unique<LocalWorkerPool>(loop, settings);
        pool->setEventListener(&listener);
        listener.pool = pool.get();
        return pool;
    }
    // Runs the loop until the listener saw count events (or a long time passed).
    void runUntil(std::size_t count)
    {
        // The 30-second cap makes a job that hangs fail the test instead of blocking it. Each
        // runOnce call waits at most 100 ms.
        auto until = std::chrono::steady_clock::now() + 30s;
        while (listener.events.size() < count && std::chrono::steady_clock::now() < until)
            loop.runOnce(100ms);
    }

    PollEventLoop loop;
    RecordingListener listener;
};

TEST_F(LocalWorkerPoolTest, RunsTheProgramWithTheArgumentsWordsAndNoShell)
{
    auto pool = makePool("/bin/echo", 1);
    // The argument holds doubled spaces, a tab and shell syntax. The output of echo shows that it
    // is split on whitespace into single-spaced words and that the command substitution is
    // printed, not run. Job ids start at 1.
    const std::int32_t id = pool->submitJob(job("-mode  jlmcts\t$(touch x);B[DD] 'quoted'"));
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(listener.events.empty()); // nothing is raised from inside submitJob
    runUntil(4);
    // The worker is free again after the job's end.
    EXPECT_EQ(listener.events,
        (std::vector<std::string> {
            "assigned 1", "message 1 -mode jlmcts $(touch x);B[DD] 'quoted'", "done 1 w1", "available"}));
    EXPECT_FALSE(pool->jobArgument(1)); // forgotten after its last event
}

TEST_F(LocalWorkerPoolTest, JobsBeyondTheWorkersWaitAndEveryFreeWorkerIsOffered)
{
    auto pool = makePool("/bin/echo", 2);
    // With two workers, the first two jobs start at once and the third waits in the queue. The
    // counts are already right as soon as submitJob returns.
    EXPECT_EQ(pool->submitJob(job("a")), 1);
    EXPECT_EQ(pool->submitJob(job("b")), 2);
    EXPECT_EQ(pool->submitJob(job("c")), 3);
    EXPECT_EQ(pool->runningJobs(), 2);
    EXPECT_EQ(pool->queuedJobs(), 1u);
    runUntil(10);
    std::vector<std::string> messages;
    int offers = 0;
    for (const std::string& event : listener.events) {
        if (event.rfind("message", 0) == 0)
            messages.push_back(event);
        offers += event == "available";
    }
    // Both workers run at the same time and may finish in either order, so the messages are sorted
    // before comparing.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string> {"message 1 a", "message 2 b", "message 3 c"}));
    // Both workers were offered again once the queue was empty.
    EXPECT_GE(offers, 2);
    EXPECT_EQ(pool->runningJobs(), 0);
    EXPECT_EQ(pool->queuedJobs(), 0u);
}

TEST_F(LocalWorkerPoolTest, AJobThatFailsOrSaysNothingIsDroppedWithItsArgumentStillKnown)
{
    // /bin/false exits with failure, /bin/true exits with no output, and the missing path never
    // starts, so it gets no "assigned" event. Each case is dropped on worker 1 and its argument is
    // still known.
    for (const char* program : {"/bin/false", "/bin/true", "/no/such/engine"}) {
        SCOPED_TRACE(program);
        listener.events.clear();
        listener.arguments.clear();
        auto pool = makePool(program, 1);
        pool->submitJob(job("-mode jlmcts"));
        const bool starts = std::string(program) != "/no/such/engine";
        runUntil(starts ? 3 : 2);
        if (starts)
            EXPECT_EQ(
                listener.events, (std::vector<std::string> {"assigned 1", "dropped 1 w1", "available"}));
        else
            EXPECT_EQ(listener.events, (std::vector<std::string> {"dropped 1 w1", "available"}));
        EXPECT_EQ(listener.arguments, std::vector<std::string> {"-mode jlmcts"});
    }
}

TEST_F(LocalWorkerPoolTest, AJobOverItsTimeIsKilledAndDropped)
{
    auto pool = makePool("/bin/sleep", 1);
    auto started = std::chrono::steady_clock::now();
    // sleep is asked for 30 s with a max time of 1. Finishing well within 10 s shows the job's own
    // time ends it, not the 20-second pool limit.
    pool->submitJob(job("30", "1"));
    runUntil(3);
    EXPECT_EQ(listener.events, (std::vector<std::string> {"assigned 1", "dropped 1 w1", "available"}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(LocalWorkerPoolTest, AnAbortedJobRaisesNothingMoreAndFreesItsWorker)
{
    auto pool = makePool("/bin/sleep", 1);
    pool->submitJob(job("30"));
    pool->submitJob(job("30"));
    // Aborting a queued job or a running one returns kDone, and a second abort of the same job
    // returns kFailed.
    EXPECT_EQ(pool->abortJob(2), LocalWorkerPool::kDone); // queued
    EXPECT_EQ(pool->abortJob(1), LocalWorkerPool::kDone); // running
    EXPECT_EQ(pool->abortJob(1), LocalWorkerPool::kFailed);
    EXPECT_EQ(pool->runningJobs(), 0);
    loop.runOnce(50ms);
    // The aborted jobs raise no events, not even job 1's assignment. Only the freed worker is
    // offered.
    EXPECT_EQ(listener.events, std::vector<std::string> {"available"});
}

TEST_F(LocalWorkerPoolTest, OutputBeyondTheLimitIsNoAnswer)
{
    LocalWorkerPool::Settings settings;
    settings.program = "/usr/bin/yes";
    // yes prints without end, so it passes the 1000-byte output limit and is dropped without
    // giving an answer.
    settings.outputLimit = 1000;
    LocalWorkerPool pool(loop, settings);
    pool.setEventListener(&listener);
    pool.submitJob(job("B[AA]"));
    runUntil(3);
    EXPECT_EQ(listener.events, (std::vector<std::string> {"assigned 1", "dropped 1 w1", "available"}));
}

TEST_F(LocalWorkerPoolTest, DestroyingThePoolStopsItsJobsAndItsEvents)
{
    auto pool = makePool("/bin/sleep", 2);
    pool->submitJob(job("30"));
    pool->submitJob(job("30"));
    // Destroying the pool while two jobs run raises no events and leaves nothing registered in the
    // loop.
    pool.reset();
    loop.runOnce(50ms);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_TRUE(loop.empty());
}

} // namespace
