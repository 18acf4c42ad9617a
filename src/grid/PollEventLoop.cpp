/*
 * Drives callbacks from poll(2): each turn builds a pollfd array from the watches, waits until a
 * descriptor is ready or the earliest timer is due, then runs the ready watch callbacks and after
 * them the due timers. Watches and timers draw ids from one counter, so cancel() accepts either
 * kind. Each timer is kept twice, by id in timers_ and by (due, id) in dueOrder_, and both maps
 * must always change together.
 */
#include "grid/PollEventLoop.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <vector>

EventLoop::WatchId PollEventLoop::watch(int fd, unsigned events, std::function<void(unsigned ready)> onReady)
{
    WatchId id = nextId_++;
    watches_.emplace(id, Watch {fd, events, std::move(onReady)});
    return id;
}

EventLoop::WatchId PollEventLoop::startTimer(std::chrono::milliseconds delay, std::function<void()> onTimeout)
{
    WatchId id = nextId_++;
    // The due time is fixed here; the (due, id) key keeps timers with equal times apart, so timers
    // 3 and 4 started in the same tick fire as 3, then 4.
    Clock::time_point due = Clock::now() + delay;
    timers_.emplace(id, Timer {due, std::move(onTimeout)});
    dueOrder_.emplace(std::make_pair(due, id), id);
    return id;
}

void PollEventLoop::cancel(WatchId id)
{
    watches_.erase(id);
    auto timer = timers_.find(id);
    if (timer == timers_.end())
        return;
    // The due time stored with the timer is needed to find its dueOrder_ entry.
    dueOrder_.erase(std::make_pair(timer->second.due, id));
    timers_.erase(timer);
}

void PollEventLoop::run()
{
    quit_ = false;
    // Stops when quit() was called, or when runOnce reports that nothing is left or that poll
    // failed with an error other than EINTR.
    while (!quit_ && runOnce(std::chrono::hours(24))) { }
}

void PollEventLoop::runDueTimers()
{
    // Only timers due now run; those they start wait for the next turn.
    const Clock::time_point now = Clock::now();
    // Ids are collected first, because a callback may start or cancel timers and so change
    // dueOrder_ while it is being walked.
    std::vector<WatchId> due;
    for (const auto& [when, id] : dueOrder_) {
        if (when.first > now)
            break;
        due.push_back(id);
    }
    for (WatchId id : due) {
        if (quit_)
            return;
        auto timer = timers_.find(id);
        if (timer == timers_.end())
            continue;
        // The callback is taken out and both entries erased before it runs, so it can cancel its
        // own id or restart a timer.
        std::function<void()> onTimeout = std::move(timer->second.onTimeout);
        dueOrder_.erase(std::make_pair(timer->second.due, id));
        timers_.erase(timer);
        onTimeout();
    }
}

bool PollEventLoop::runOnce(std::chrono::milliseconds maxWait)
{
    if (empty())
        return false;
    std::chrono::milliseconds wait = maxWait;
    if (!dueOrder_.empty()) {
        // Rounding up keeps the wait from ending just before the due time: 1.2 ms left gives 2 ms,
        // not 1 ms, which would find the timer still not due.
        auto untilDue
            = std::chrono::ceil<std::chrono::milliseconds>(dueOrder_.begin()->first.first - Clock::now());
        // An overdue timer gives a negative wait, clamped to 0 so that poll returns at once.
        wait = std::clamp(untilDue, std::chrono::milliseconds(0), maxWait);
    }
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    for (const auto& [id, watch] : watches_) {
        short events = 0;
        if (watch.events & kReadable)
            events |= POLLIN;
        if (watch.events & kWritable)
            events |= POLLOUT;
        fds.push_back(pollfd {watch.fd, events, 0});
        ids.push_back(id);
    }
    int count = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    // EINTR still counts as a turn: count is negative, so no descriptor runs, but due timers do.
    if (count < 0 && errno != EINTR)
        return false;
    for (std::size_t i = 0; count > 0 && i < fds.size() && !quit_; ++i) {
        if (fds[i].revents == 0)
            continue;
        // An earlier callback in this turn may have cancelled this watch.
        auto watch = watches_.find(ids[i]);
        if (watch == watches_.end())
            continue;
        unsigned ready = 0;
        // Hangup, error and invalid descriptor are passed on as readable, so the owner's read sees
        // the end of the stream or the error.
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            ready |= kReadable;
        if (fds[i].revents & POLLOUT)
            ready |= kWritable;
        // The callback may cancel its own watch, so it runs from a copy.
        std::function<void(unsigned)> onReady = watch->second.onReady;
        onReady(ready);
    }
    runDueTimers();
    return true;
}
