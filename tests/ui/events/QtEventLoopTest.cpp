/*
 * Tests that QtEventLoop hands timers, posted tasks and descriptor watches to Qt's loop, so
 * callbacks run only when QCoreApplication processes events. processUntil pumps that loop until a
 * condition holds. It gives up after 10 seconds, so a missing callback fails the test rather than
 * hanging it.
 */
#include "ui/main/QtEventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Runs Qt's event loop until done() or a long time passed.
template <typename Done> void processUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

TEST(QtEventLoop, TimersAndPostedTasksRunOnTheApplicationsLoop)
{
    QtEventLoop loop;
    std::vector<std::string> order;
    loop.startTimer(30ms, [&] { order.push_back("timer"); });
    loop.post([&] { order.push_back("first"); });
    loop.post([&] { order.push_back("second"); });
    // Cancelled before the loop ever turns, so its callback must never run.
    const EventLoop::WatchId cancelled = loop.startTimer(10ms, [&] { order.push_back("cancelled"); });
    loop.cancel(cancelled);
    EXPECT_TRUE(order.empty()) << "nothing runs inside the call that registers it";
    processUntil([&] { return order.size() >= 3; });
    // Posted tasks keep their order. On a loaded machine the timer's 30 ms
    // may pass before the loop turns, and then it can run first.
    std::vector<std::string> posted = order;
    std::erase(posted, "timer");
    EXPECT_EQ(posted, (std::vector<std::string> {"first", "second"}));
    EXPECT_EQ(std::count(order.begin(), order.end(), "timer"), 1);
}

TEST(QtEventLoop, ReadableDescriptorsAreReportedUntilTheWatchIsCancelled)
{
    QtEventLoop loop;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    // The callback captures id by reference and reads it only when data arrives, after watch() has
    // returned and filled it in.
    EventLoop::WatchId id = 0;
    id = loop.watch(ends[0], EventLoop::kReadable, [&](unsigned ready) {
        EXPECT_EQ(ready, EventLoop::kReadable);
        char buffer[8];
        ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        if (received.size() >= 6)
            loop.cancel(id); // from inside its own callback
    });
    ASSERT_EQ(::write(ends[1], "abc", 3), 3);
    // The second chunk comes 20 ms later, so the watch must report readable a second time.
    loop.startTimer(20ms, [&] { EXPECT_EQ(::write(ends[1], "def", 3), 3); });
    processUntil([&] { return received.size() >= 6; });
    EXPECT_EQ(received, "abcdef");
    // After cancelling, this byte stays unread and received must not change.
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(received, "abcdef");
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
