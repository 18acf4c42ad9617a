#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// How core code waits without blocking: it asks to be called when a file
// descriptor is ready, when a time has passed, or soon. The command-line
// tool implements it with poll(2) (PollEventLoop), the window with Qt's
// socket notifiers and timers. Every callback runs on the loop's thread,
// one at a time, never from inside the call that registered it.
class EventLoop {
public:
    using WatchId = std::uint64_t;
    // Readiness bits of a descriptor.
    static constexpr unsigned kReadable = 1;
    static constexpr unsigned kWritable = 2;

    virtual ~EventLoop() = default;

    // Calls onReady with the ready bits (kReadable for end of file and
    // errors too) while the descriptor is ready for one of events. The
    // descriptor stays owned by the caller, who unwatches it before closing it.
    virtual WatchId watch(int fd, unsigned events, std::function<void(unsigned ready)> onReady) = 0;
    // Calls onTimeout once after delay; cancelling a fired timer is harmless.
    virtual WatchId startTimer(std::chrono::milliseconds delay, std::function<void()> onTimeout) = 0;
    // Stops a watch or a timer; harmless for an id that is gone. A callback
    // may cancel itself or any other.
    virtual void cancel(WatchId id) = 0;
    // Runs task on the next turn of the loop.
    void post(std::function<void()> task) { startTimer(std::chrono::milliseconds(0), std::move(task)); }
};
