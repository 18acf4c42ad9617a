/*
 * Runs each job as an engine process on this machine under worker id 1, tracked by JobKey in
 * running_. It reports each job's life to WorkerBackendEvents: assigned, doing, one output per
 * line, then exactly one of aborted, failed or finished, followed by onCapacity. Free capacity is
 * slots minus running processes. A job with maxSeconds gets a timer that kills it. abort marks the
 * job and kills it, and onExit picks the outcome from these marks before it looks at the exit
 * status.
 */
#include "jl-broker/LocalEnginePool.h"

namespace broker {

LocalEnginePool::LocalEnginePool(standin::PollLoop& loop, std::string engine, int slots)
    : loop_(loop)
    , engine_(std::move(engine))
    , slots_(slots)
    , host_(standin::describeHost())
{
}

// Pending limit timers capture this, so they are cancelled. The processes go with their
// unique_ptrs in running_.
LocalEnginePool::~LocalEnginePool()
{
    for (auto& [key, running] : running_)
        loop_.cancelTimer(running.limitTimer);
}

// An allowed set that is not empty and lacks id 1 gives no room. An empty set means any worker may
// run the job.
int LocalEnginePool::freeSlots(const std::set<std::int32_t>& allowed) const
{
    if (!allowed.empty() && !allowed.count(kWorkerId))
        return 0;
    return slots_ - static_cast<int>(running_.size());
}

// Returns false when there is no room or the key is already running. Otherwise it returns true,
// even when the spawn fails, because that failure has already been reported through onJobFailed
// after onJobAssigned.
bool LocalEnginePool::start(JobKey key, const EngineWork& work, const std::set<std::int32_t>& allowed)
{
    if (freeSlots(allowed) <= 0 || running_.count(key))
        return false;
    events_->onJobAssigned(key, kWorkerId);
    std::string error;
    standin::SpawnedEngine::Handlers handlers;
    handlers.onLine = [this, key](std::string line) { events_->onJobOutput(key, kWorkerId, line); };
    handlers.onExit = [this, key](const standin::EngineExit& exit) { onExit(key, exit); };
    auto process = standin::SpawnedEngine::start(
        loop_, engine_, standin::splitJobArgument(work.argument), handlers, error);
    if (!process) {
        events_->onJobFailed(key, kWorkerId, error);
        return true;
    }
    // The entry is added only after a successful spawn, so a failed start takes no slot.
    Running& running = running_[key];
    running.process = std::move(process);
    if (work.maxSeconds > 0) {
        // Seconds become milliseconds; for example, maxSeconds 2.5 gives a 2500 ms timer.
        running.limitTimer = loop_.startTimer(
            std::chrono::milliseconds(static_cast<long long>(work.maxSeconds * 1000)), [this, key] {
                auto found = running_.find(key);
                if (found == running_.end())
                    return;
                // Zeroed because this timer has just fired. timedOut is set before the kill, so
                // onExit reports the job as failed by the time limit.
                found->second.limitTimer = 0;
                found->second.timedOut = true;
                found->second.process->kill();
            });
    }
    events_->onJobDoing(key, kWorkerId);
    return true;
}

void LocalEnginePool::abort(JobKey key)
{
    auto found = running_.find(key);
    if (found == running_.end())
        return;
    found->second.aborted = true;
    found->second.process->kill();
}

void LocalEnginePool::sendInput(JobKey key, const std::string& text)
{
    auto found = running_.find(key);
    if (found != running_.end())
        found->second.process->sendInput(text);
}

void LocalEnginePool::onExit(JobKey key, const standin::EngineExit& exit)
{
    auto found = running_.find(key);
    if (found == running_.end())
        return;
    // Both flags are copied now, because the entry is erased below, before the events are sent.
    bool aborted = found->second.aborted;
    bool timedOut = found->second.timedOut;
    // The process object is inside this call: free it from the loop.
    loop_.cancelTimer(found->second.limitTimer);
    // The engine object is moved into a posted callback, so it is destroyed on a later turn of the
    // loop, after its own exit handler has returned. The shared_ptr makes the capture copyable.
    loop_.post([process = std::shared_ptr<standin::SpawnedEngine>(std::move(found->second.process))] {});
    running_.erase(found);
    // Abort takes precedence over timeout, and both take precedence over the exit status. A killed
    // process is therefore reported as aborted or as "time limit reached", not by its signal.
    if (aborted)
        events_->onJobAborted(key, kWorkerId);
    else if (timedOut)
        events_->onJobFailed(key, kWorkerId, "time limit reached");
    else if (exit.succeeded())
        events_->onJobFinished(key, kWorkerId, exit.wallSeconds, exit.userSeconds, exit.systemSeconds);
    else
        events_->onJobFailed(key, kWorkerId, standin::describeEngineFailure(exit));
    events_->onCapacity();
}

// Fixed facts come from host_, read at construction. CPU and RAM usage are read fresh on every
// call.
std::vector<WorkerState> LocalEnginePool::workers() const
{
    WorkerState worker;
    worker.workerId = kWorkerId;
    worker.name = "local";
    worker.address = "127.0.0.1";
    worker.os = host_.os;
    worker.hostName = host_.hostName;
    worker.organization = "local";
    worker.cpuSpeed = host_.cpuSpeed;
    standin::HostFacts now = standin::describeHost();
    worker.cpuUsage = now.cpuUsage;
    worker.ramSize = now.ramSize;
    worker.ramUsage = now.ramUsage;
    worker.description = "local engine pool: " + engine_;
    worker.slots = slots_;
    worker.busy = static_cast<std::int32_t>(running_.size());
    for (const auto& [key, running] : running_)
        worker.jobs.push_back(key);
    return {worker};
}

} // namespace broker
