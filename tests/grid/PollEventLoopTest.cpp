/*
 * Checks PollEventLoop from the outside. Posted tasks and timers run in a set order, and readable
 * descriptors are reported to watch callbacks until the watch is cancelled. Cancelled timers never
 * fire, quit() ends run() early, and a single runOnce turn is bounded by its timeout. Tests that
 * need a real descriptor get one from the Pipe helper.
 */
#include "grid/PollEventLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Owns both ends of one anonymous pipe for a test. A failed pipe() is only recorded as a test
// failure, and both ends are closed on destruction.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int readEnd() const { return ends[0]; }
    void write(const std::string& text)
    {
        // The whole text must go out in a single write call; a short write fails the test.
        EXPECT_EQ(::write(ends[1], text.data(), text.size()), ssize_t(text.size()));
    }
};

TEST(PollEventLoop, RunsPostedTasksAndTimersInOrderAndEndsWhenNothingIsLeft)
{
    PollEventLoop loop;
    std::vector<std::string> order;
    loop.startTimer(30ms, [&] { order.push_back("late"); });
    loop.startTimer(10ms, [&] { order.push_back("early"); });
    loop.post([&] {
        order.push_back("first");
        loop.post([&] { order.push_back("posted by a task"); });
    });
    loop.post([&] { order.push_back("second"); });
    // run() is not told to stop here, so it returns on its own once nothing is left to do.
    loop.run();
    // Posted tasks run before any timer. A task posted from inside a task queues behind "second",
    // which was already posted. Timers fire by deadline, 10 ms before 30 ms, not in the order they
    // were started.
    EXPECT_EQ(order, (std::vector<std::string> {"first", "second", "posted by a task", "early", "late"}));
    EXPECT_TRUE(loop.empty());
}

TEST(PollEventLoop, ReportsReadableDescriptorsUntilUnwatched)
{
    PollEventLoop loop;
    Pipe pipe;
    std::string received;
    // Declared before watch() so the callback, which captures it by reference, sees the id that
    // watch() returns.
    EventLoop::WatchId id = 0;
    id = loop.watch(pipe.readEnd(), EventLoop::kReadable, [&](unsigned ready) {
        EXPECT_EQ(ready, EventLoop::kReadable);
        char buffer[16];
        ssize_t got = ::read(pipe.readEnd(), buffer, sizeof buffer);
        received.append(buffer, static_cast<std::size_t>(got));
        // Cancelling the watch after all six bytes leaves the loop with nothing to wait for, which
        // is what lets run() return.
        if (received == "abcdef")
            loop.cancel(id);
    });
    loop.post([&] { pipe.write("abc"); });
    // The second half arrives from a timer, so the callback must fire on two separate readiness
    // reports and append both reads.
    loop.startTimer(5ms, [&] { pipe.write("def"); });
    loop.run();
    EXPECT_EQ(received, "abcdef");
}

TEST(PollEventLoop, CancelledTimersNeverFireAndQuitStopsTheRun)
{
    PollEventLoop loop;
    int fired = 0;
    EventLoop::WatchId cancelled = loop.startTimer(1ms, [&] { ++fired; });
    // The posted task runs before the 1 ms timer is due, so that timer is cancelled before it can
    // fire.
    loop.post([&] { loop.cancel(cancelled); });
    // quit() at 20 ms stops run() while the 10 s timer is still armed. That is why the loop only
    // becomes empty after afterQuit is cancelled below.
    loop.startTimer(20ms, [&] { loop.quit(); });
    EventLoop::WatchId afterQuit = loop.startTimer(10s, [&] { ++fired; });
    loop.run();
    EXPECT_EQ(fired, 0);
    loop.cancel(afterQuit);
    loop.cancel(afterQuit); // harmless twice
    EXPECT_TRUE(loop.empty());
}

TEST(PollEventLoop, OneTurnWaitsNoLongerThanAsked)
{
    PollEventLoop loop;
    Pipe pipe;
    bool ready = false;
    loop.watch(pipe.readEnd(), EventLoop::kReadable, [&](unsigned) { ready = true; });
    // Nothing has been written, so the 1 ms turn ends without the callback; runOnce still returns
    // true.
    EXPECT_TRUE(loop.runOnce(1ms));
    EXPECT_FALSE(ready);
    pipe.write("x");
    // The byte already waiting makes this turn return with the callback run, long before the 1 s
    // ceiling.
    EXPECT_TRUE(loop.runOnce(1s));
    EXPECT_TRUE(ready);
}

} // namespace
