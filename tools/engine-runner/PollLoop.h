#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

namespace standin {

// The single-threaded event loop of the stand-in programs: descriptors
// watched with poll(2), one-shot timers, and work posted from other threads
// (the NATS client's callbacks). Every callback runs on the thread that
// calls run(); callbacks may watch, unwatch and post freely.
class PollLoop {
public:
    using Clock = std::chrono::steady_clock;
    // Receives the revents bits of poll(2).
    using ReadyCallback = std::function<void(short revents)>;
    using TimerId = std::uint64_t;

    PollLoop();
    ~PollLoop();
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    // Watches fd for events (POLLIN, POLLOUT); replaces an earlier watch of
    // the same descriptor. The loop never closes fd.
    void watch(int fd, short events, ReadyCallback callback);
    void setEvents(int fd, short events);
    void unwatch(int fd);

    TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> callback);
    void cancelTimer(TimerId id);

    // Thread-safe: runs work on the loop's thread, in posting order.
    void post(std::function<void()> work);

    // Runs until stop(); SIGINT and SIGTERM stop it too once
    // stopOnSignals() was called.
    void run();
    // One round: waits at most timeout for something to happen and handles
    // it. Returns false once stop() was called.
    bool runOnce(std::chrono::milliseconds timeout);
    void stop();
    bool stopped() const { return stopped_; }

    // Makes SIGINT and SIGTERM end run() instead of the process.
    void stopOnSignals();

private:
    struct Watch {
        short events = 0;
        ReadyCallback callback;
        std::uint64_t generation = 0;
    };

    void drainWakePipe();
    void runDueTimers();
    void runPosted();

    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::unordered_map<int, Watch> watches_;
    std::uint64_t nextGeneration_ = 1;
    std::multimap<Clock::time_point, std::pair<TimerId, std::function<void()>>> timers_;
    TimerId nextTimer_ = 1;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    bool stopped_ = false;
};

} // namespace standin
