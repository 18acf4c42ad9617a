#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace broker {

// The broker's number of a job, unique for the life of the process.
using JobKey = std::uint64_t;

// What a worker needs to run a job.
struct EngineWork {
    std::string appName;
    std::string appVersion;
    std::string argument;
    // Seconds after which a running job is ended and reported failed; 0 for
    // no limit.
    double maxSeconds = 0;
};

// A worker as the broker describes it to clients (WINFO).
struct WorkerState {
    std::int32_t workerId = 0;
    std::string name;
    std::string address;
    std::string os;
    std::string hostName;
    std::string organization;
    std::string cpuSpeed;
    std::string cpuUsage;
    std::string ramSize;
    std::string ramUsage;
    std::string description;
    std::int32_t slots = 0;
    std::int32_t busy = 0;
    // The jobs this broker runs on the worker.
    std::vector<JobKey> jobs;
};

// What a backend reports about the jobs it was given. Every started job ends
// with exactly one of finished, failed, dropped, aborted or returned.
class WorkerBackendEvents {
public:
    virtual ~WorkerBackendEvents() = default;
    virtual void onJobAssigned(JobKey key, std::int32_t workerId) = 0;
    virtual void onJobDoing(JobKey key, std::int32_t workerId) = 0;
    virtual void onJobOutput(JobKey key, std::int32_t workerId, const std::string& text) = 0;
    // Times in seconds: wall, user and system.
    virtual void onJobFinished(JobKey key, std::int32_t workerId, double wall, double user, double system)
        = 0;
    virtual void onJobFailed(JobKey key, std::int32_t workerId, const std::string& reason) = 0;
    // The worker is gone or refused the job: it will never report again. The
    // broker may give the job to another worker.
    virtual void onJobDropped(JobKey key, std::int32_t workerId, const std::string& reason) = 0;
    virtual void onJobAborted(JobKey key, std::int32_t workerId) = 0;
    // No worker took the job after all: it goes back to the broker's queue.
    virtual void onJobReturned(JobKey key) = 0;
    virtual void onWorkerLost(std::int32_t workerId) = 0;
    // Free slots may have appeared.
    virtual void onCapacity() = 0;
};

// Where jobs run: engine processes on this machine, or workers reached
// through NATS.
class WorkerBackend {
public:
    virtual ~WorkerBackend() = default;
    virtual void setEvents(WorkerBackendEvents& events) = 0;
    // Slots that would take a job now, among the allowed workers (all when
    // allowed is empty).
    virtual int freeSlots(const std::set<std::int32_t>& allowed) const = 0;
    // Hands the job to a worker among the allowed; false when none has room.
    virtual bool start(JobKey key, const EngineWork& work, const std::set<std::int32_t>& allowed) = 0;
    // Ends a started job; onJobAborted follows.
    virtual void abort(JobKey key) = 0;
    virtual void sendInput(JobKey key, const std::string& text) = 0;
    virtual std::vector<WorkerState> workers() const = 0;
};

} // namespace broker
