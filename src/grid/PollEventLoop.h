#pragma once

#include "grid/EventLoop.h"

#include <chrono>
#include <map>
#include <utility>

// The event loop of the command-line tool and of tests: poll(2) over the
// watched descriptors, with the nearest timer as the timeout.
class PollEventLoop : public EventLoop {
public:
    WatchId watch(int fd, unsigned events, std::function<void(unsigned ready)> onReady) override;
    WatchId startTimer(std::chrono::milliseconds delay, std::function<void()> onTimeout) override;
    void cancel(WatchId id) override;

    // Runs callbacks until quit() or until nothing is watched or timed.
    void run();
    // One turn: waits at most maxWait for a ready descriptor or a timer,
    // then runs what is due. False when there was nothing to wait for.
    bool runOnce(std::chrono::milliseconds maxWait);
    // Makes run() return after the current callback.
    void quit() { quit_ = true; }
    bool empty() const { return watches_.empty() && timers_.empty(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Watch {
        int fd;
        unsigned events;
        std::function<void(unsigned)> onReady;
    };
    struct Timer {
        Clock::time_point due;
        std::function<void()> onTimeout;
    };

    void runDueTimers();

    WatchId nextId_ = 1;
    std::map<WatchId, Watch> watches_;
    std::map<WatchId, Timer> timers_;
    // Timers by due time, then by id, so that equal times fire in order.
    std::map<std::pair<Clock::time_point, WatchId>, WatchId> dueOrder_;
    bool quit_ = false;
};
