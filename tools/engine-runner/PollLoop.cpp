/*
 * Runs a single-threaded poll loop with a non-blocking self-pipe that wakes poll when work is
 * posted, stop() is called or a stop signal arrives. Each round rebuilds the poll set from
 * watches_ and shortens the wait to the earliest timer. It then runs ready descriptor callbacks,
 * then posted work, then due timers. Generation numbers let a round skip events for watches
 * replaced during it. The signal handler only sets a flag and writes a byte, and the loop that
 * owns the registered pipe stops on its next round.
 */
#include "engine-runner/PollLoop.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace standin {

namespace {

// The write end of the wake pipe of the loop that stops on signals.
std::atomic<int> signalWakeFd {-1};
volatile std::sig_atomic_t signalSeen = 0;

// Only async-signal-safe steps: a sig_atomic_t store, an atomic load and write(). A full pipe
// makes the write fail, but then the pipe is already readable.
void onStopSignal(int)
{
    signalSeen = 1;
    int fd = signalWakeFd.load();
    if (fd >= 0) {
        char byte = 's';
        [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
    }
}

} // namespace

PollLoop::PollLoop()
{
    int fds[2];
    // Non-blocking so writers never block and drainWakePipe stops once the pipe is empty;
    // close-on-exec keeps children from inheriting the pipe.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the wake pipe");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
}

PollLoop::~PollLoop()
{
    // Clears the signal target only if it is this loop's pipe, so the handler never writes to a
    // descriptor closed here.
    if (signalWakeFd.load() == wakeWrite_)
        signalWakeFd.store(-1);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void PollLoop::watch(int fd, short events, ReadyCallback callback)
{
    // Each call takes a fresh generation, so revents already gathered for a replaced watch are
    // skipped this round.
    watches_[fd] = Watch {events, std::move(callback), nextGeneration_++};
}

void PollLoop::setEvents(int fd, short events)
{
    // Keeps the generation; an unknown fd is ignored, and the change applies from the next round.
    auto found = watches_.find(fd);
    if (found != watches_.end())
        found->second.events = events;
}

void PollLoop::unwatch(int fd)
{
    watches_.erase(fd);
}

PollLoop::TimerId PollLoop::startTimer(std::chrono::milliseconds delay, std::function<void()> callback)
{
    TimerId id = nextTimer_++;
    // Timers with equal deadlines run in the order they were started, since the multimap inserts
    // equal keys after existing ones.
    timers_.emplace(Clock::now() + delay, std::make_pair(id, std::move(callback)));
    return id;
}

void PollLoop::cancelTimer(TimerId id)
{
    // Linear scan by id; an unknown or already fired id is ignored.
    for (auto timer = timers_.begin(); timer != timers_.end(); ++timer) {
        if (timer->second.first == id) {
            timers_.erase(timer);
            return;
        }
    }
}

void PollLoop::post(std::function<void()> work)
{
    {
        // The lock covers only the queue; the byte written afterwards wakes a poll that is
        // waiting.
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    char byte = 'p';
    [[maybe_unused]] ssize_t written = ::write(wakeWrite_, &byte, 1);
}

void PollLoop::stop()
{
    // The byte wakes a poll already in progress, so stopping does not wait for the timeout.
    stopped_ = true;
    char byte = 'x';
    [[maybe_unused]] ssize_t written = ::write(wakeWrite_, &byte, 1);
}

void PollLoop::stopOnSignals()
{
    // Only the last loop to call this is stopped by signals.
    signalWakeFd.store(wakeWrite_);
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A peer that goes away while we write must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void PollLoop::run()
{
    // The 1000 ms is only a ceiling for one wait; timers shorten it.
    while (runOnce(std::chrono::milliseconds(1000))) { }
}

bool PollLoop::runOnce(std::chrono::milliseconds timeout)
{
    if (stopped_)
        return false;
    if (!timers_.empty()) {
        // Rounding up means a timer 0.3 ms away waits 1 ms instead of 0 with no timer due; an
        // overdue timer clamps the wait to 0.
        auto untilFirst = std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first - Clock::now());
        timeout = std::clamp(untilFirst, std::chrono::milliseconds(0), timeout);
    }
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> generations;
    // Slot 0 is the wake pipe; generations runs parallel to fds.
    fds.push_back(pollfd {wakeRead_, POLLIN, 0});
    generations.push_back(0);
    for (const auto& [fd, watch] : watches_) {
        fds.push_back(pollfd {fd, watch.events, 0});
        generations.push_back(watch.generation);
    }
    int ready = ::poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
    // EINTR gives an empty round: no descriptor callbacks, but the signal flag, posted work and
    // timers are still handled.
    if (ready < 0 && errno != EINTR)
        throw std::runtime_error("poll failed");
    if (ready > 0 && fds[0].revents != 0)
        drainWakePipe();
    if (signalSeen && signalWakeFd.load() == wakeWrite_)
        stopped_ = true;
    for (std::size_t i = 1; ready > 0 && i < fds.size() && !stopped_; ++i) {
        if (fds[i].revents == 0)
            continue;
        // A callback may have removed or replaced this watch meanwhile.
        auto found = watches_.find(fds[i].fd);
        if (found == watches_.end() || found->second.generation != generations[i])
            continue;
        // The callback is copied first because it may unwatch or replace its own watch, which
        // destroys the stored one.
        ReadyCallback callback = found->second.callback;
        callback(fds[i].revents);
    }
    runPosted();
    runDueTimers();
    return !stopped_;
}

void PollLoop::drainWakePipe()
{
    char buffer[256];
    // Several wakeups may arrive before one round, so this reads until the non-blocking pipe is
    // empty.
    while (::read(wakeRead_, buffer, sizeof buffer) > 0) { }
}

void PollLoop::runDueTimers()
{
    // now is taken once: a timer started with zero delay by a callback gets a later deadline and
    // runs next round, so this loop ends.
    auto now = Clock::now();
    while (!stopped_ && !timers_.empty() && timers_.begin()->first <= now) {
        // The callback is moved out and erased before it runs, so it may start or cancel timers
        // itself.
        auto callback = std::move(timers_.begin()->second.second);
        timers_.erase(timers_.begin());
        callback();
    }
}

void PollLoop::runPosted()
{
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // The queue is swapped out so work can post more without deadlock; such work runs next
        // round. After a stop, the rest of this batch is discarded.
        work.swap(posted_);
    }
    for (auto& item : work) {
        if (stopped_)
            return;
        item();
    }
}

} // namespace standin
