/*
 * Runs jobs on this machine as EngineProcess children, one per worker slot, instead of sending
 * them to the broker. submitJob queues an id, and startQueued fills free slots in index order.
 * Each running job gets watches on its two pipes and its process descriptor, plus a timer. onEnded
 * or a failed start reaches finish, which releases the slot, posts the job's events and starts the
 * next queued job. Events are posted to the loop and never raised directly; each posted task
 * checks the shared alive flag and the job table first, so nothing fires after destruction or an
 * abort, and a job's last event erases it.
 */
#include "grid/LocalWorkerPool.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "grid/EngineProcess.h"
#include "grid/MiddlewareEventInterface.h"

#include <algorithm>

namespace tarn::client {

using job_level::framework::MiddlewareEventInterface;

struct LocalWorkerPool::Job {
    JobDescription description;
    // The worker's index while the job runs, -1 otherwise.
    int slot = -1;
    std::unique_ptr<EngineProcess> process;
    EventLoop::WatchId outputWatch = 0;
    EventLoop::WatchId errorWatch = 0;
    EventLoop::WatchId endWatch = 0;
    EventLoop::WatchId timer = 0;
    // Standard output, collected up to one byte past the output limit so an over-long answer can
    // be seen.
    std::string output;
    std::string errors;
    bool timedOut = false;
};

namespace {

// Only this much standard error is kept; its first line goes into the failure message.
constexpr std::size_t kErrorTextLimit = 4096;

std::string withoutTrailingBreaks(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

// Each slot holds the id of its running job, or 0 when free; at least one slot exists even if the
// settings ask for zero or fewer workers.
LocalWorkerPool::LocalWorkerPool(EventLoop& loop, Settings settings)
    : loop_(loop)
    , settings_(std::move(settings))
    , slots_(static_cast<std::size_t>(std::max(1, settings_.workers)), 0)
{
}

// Clearing the alive flag first turns every task already posted into a no-op; releasing each job
// cancels its watches and destroys its process, which kills an engine still running.
LocalWorkerPool::~LocalWorkerPool()
{
    *alive_ = false;
    for (auto& [id, job] : jobs_)
        release(*job);
}

int LocalWorkerPool::runningJobs() const
{
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](std::int32_t id) { return id != 0; }));
}

std::int32_t LocalWorkerPool::submitJob(const JobDescription& description)
{
    const std::int32_t id = nextJobId_++;
    auto job = std::make_unique<Job>();
    job->description = description;
    jobs_.emplace(id, std::move(job));
    queue_.push_back(id);
    startQueued();
    return id;
}

int LocalWorkerPool::abortJob(std::int32_t jobId)
{
    auto found = jobs_.find(jobId);
    if (found == jobs_.end())
        return kFailed;
    auto queued = std::find(queue_.begin(), queue_.end(), jobId);
    if (queued != queue_.end())
        queue_.erase(queued);
    // Read before release(), which resets slot to -1; only a running job frees a worker.
    const bool wasRunning = found->second->slot >= 0;
    release(*found->second);
    jobs_.erase(found);
    if (wasRunning)
        workerFreed();
    return kDone;
}

int LocalWorkerPool::sendJobinput(std::int32_t, const std::string&)
{
    // Engines here read their input from the null device, so no input can be sent.
    return kFailed;
}

int LocalWorkerPool::selectWorker(const std::vector<WorkerFilter>&, std::int32_t)
{
    return kFailed;
}

int LocalWorkerPool::selectWorker(const std::vector<std::int32_t>&, std::int32_t, std::int32_t)
{
    return kFailed;
}

std::optional<std::string> LocalWorkerPool::jobArgument(std::int32_t jobId) const
{
    auto found = jobs_.find(jobId);
    if (found == jobs_.end())
        return std::nullopt;
    return found->second->description.argument;
}

void LocalWorkerPool::startQueued()
{
    for (std::size_t slot = 0; slot < slots_.size() && !queue_.empty(); ++slot) {
        if (slots_[slot] != 0)
            continue;
        const std::int32_t id = queue_.front();
        queue_.pop_front();
        start(id, static_cast<int>(slot));
    }
}

void LocalWorkerPool::start(std::int32_t id, int slot)
{
    Job& job = *jobs_.at(id);
    job.slot = slot;
    // The slot is taken before the process starts, so finish() can free it if the start fails.
    slots_[static_cast<std::size_t>(slot)] = id;
    std::string error;
    job.process = EngineProcess::start(settings_.program, commandLineWords(job.description.argument), error);
    if (!job.process) {
        debugConsole() << "Local worker " << formatInt(slot + 1) << ": job " << formatInt(id)
                       << " could not start: " << error << "\r\n";
        finish(id, true);
        return;
    }
    job.outputWatch
        = loop_.watch(job.process->outputFd(), EventLoop::kReadable, [this, id](unsigned) { onOutput(id); });
    job.errorWatch = loop_.watch(
        job.process->errorFd(), EventLoop::kReadable, [this, id](unsigned) { onErrorText(id); });
    job.endWatch
        = loop_.watch(job.process->processFd(), EventLoop::kReadable, [this, id](unsigned) { onEnded(id); });
    std::chrono::seconds limit = settings_.timeLimit;
    // The job's own maxTime can only shorten the pool's limit: with a limit of 600 seconds, "120"
    // gives 120, while 0, a negative value or an unreadable text leaves 600.
    if (std::optional<std::int64_t> own = parseInt(job.description.maxTime); own && *own > 0)
        limit = std::min(limit, std::chrono::seconds(*own));
    job.timer = loop_.startTimer(limit, [this, id] { onTimeout(id); });
    raise(id, false, [id](MiddlewareEventInterface& listener) { listener.onJobAssignDone(id); });
    // A worker is offered only when nothing waits and a slot is still free.
    if (queue_.empty() && runningJobs() < workers())
        offerWorker();
}

void LocalWorkerPool::onOutput(std::int32_t id)
{
    Job& job = *jobs_.at(id);
    // Reading up to outputLimit + 1 bytes is enough to detect an over-long answer, which kills the
    // engine at once.
    if (!job.process->readOutput(job.output, settings_.outputLimit + 1)) {
        loop_.cancel(job.outputWatch);
        job.outputWatch = 0;
    }
    if (job.output.size() > settings_.outputLimit)
        job.process->kill();
}

void LocalWorkerPool::onErrorText(std::int32_t id)
{
    Job& job = *jobs_.at(id);
    if (!job.process->readError(job.errors, kErrorTextLimit)) {
        loop_.cancel(job.errorWatch);
        job.errorWatch = 0;
    }
}

void LocalWorkerPool::onTimeout(std::int32_t id)
{
    Job& job = *jobs_.at(id);
    // The fired timer is zeroed so release() does not cancel it again; the kill makes the process
    // descriptor readable, and onEnded reports the time-out.
    job.timer = 0;
    job.timedOut = true;
    job.process->kill();
}

void LocalWorkerPool::onEnded(std::int32_t id)
{
    Job& job = *jobs_.at(id);
    // Takes what the pipes still hold without waiting; the process has ended, so its status can be
    // collected.
    job.process->drain(job.output, job.errors, settings_.outputLimit + 1);
    const std::optional<int> status = job.process->reap();
    // Measured before the trailing line breaks are cut, so the limit applies to the raw output.
    const bool tooLong = job.output.size() > settings_.outputLimit;
    job.output = withoutTrailingBreaks(std::move(job.output));
    std::string why;
    // The first matching reason wins: a time-out is reported as such even though its kill also
    // gives a non-zero status, and a missing status is shown as -1.
    if (job.timedOut)
        why = "ran out of time";
    else if (tooLong)
        why = "wrote more than an answer";
    else if (!status || *status != 0)
        why = "ended with status " + formatInt(status.value_or(-1));
    else if (job.output.empty())
        why = "wrote no answer";
    if (!why.empty()) {
        // find gives npos when there is no newline, so substr then takes the whole text.
        const std::string firstLine = job.errors.substr(0, job.errors.find('\n'));
        debugConsole() << "Local worker " << formatInt(job.slot + 1) << ": job " << formatInt(id) << " "
                       << why << (firstLine.empty() ? "" : ": " + firstLine) << "\r\n";
    }
    finish(id, !why.empty());
}

void LocalWorkerPool::release(Job& job)
{
    // Zero means no watch; each id is cancelled and zeroed, so release() may run twice on a job.
    for (EventLoop::WatchId* watch : {&job.outputWatch, &job.errorWatch, &job.endWatch, &job.timer}) {
        if (*watch != 0)
            loop_.cancel(*watch);
        *watch = 0;
    }
    job.process.reset();
    if (job.slot >= 0)
        slots_[static_cast<std::size_t>(job.slot)] = 0;
    job.slot = -1;
}

void LocalWorkerPool::finish(std::int32_t id, bool dropped)
{
    Job& job = *jobs_.at(id);
    // Worker numbers count from 1; read before release() resets slot.
    const std::int32_t worker = job.slot + 1;
    release(job);
    if (dropped) {
        raise(id, true,
            [id, worker](MiddlewareEventInterface& listener) { listener.onJobDropped(id, worker); });
    } else {
        // The answer is copied into the event as finish() saw it.
        raise(id, false, [id, answer = job.output](MiddlewareEventInterface& listener) {
            listener.onMessage(id, answer);
        });
        raise(id, true, [id, worker](MiddlewareEventInterface& listener) { listener.onJobDone(id, worker); });
    }
    // The freed slot goes to the next queued job, or is offered when none waits.
    workerFreed();
}

void LocalWorkerPool::workerFreed()
{
    startQueued();
    if (runningJobs() < workers())
        offerWorker();
}

void LocalWorkerPool::offerWorker()
{
    loop_.post([this, alive = alive_] {
        // A worker taken again since the offer was made is not offered.
        if (*alive && listener_ && runningJobs() + static_cast<int>(queue_.size()) < workers())
            listener_->onAvailableWorker();
    });
}

void LocalWorkerPool::raise(std::int32_t id, bool last, std::function<void(MiddlewareEventInterface&)> event)
{
    // alive is a copy of the shared flag, so the task can still read it after the pool is gone,
    // and only touches this when it is true.
    loop_.post([this, alive = alive_, id, last, event = std::move(event)] {
        if (!*alive || !jobs_.count(id))
            return; // the pool is gone, or the job was aborted
        if (listener_)
            event(*listener_);
        // The listener may have destroyed the pool.
        if (last && *alive)
            jobs_.erase(id);
    });
}

} // namespace tarn::client
