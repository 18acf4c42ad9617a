#pragma once

#include "grid/EventLoop.h"
#include "grid/JobOperationInterfaceExtension.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EngineProcess;

namespace job_level::framework {
class MiddlewareEventInterface;
}

namespace tarn::client {

// Runs jobs on this computer: each job is one run of the engine program,
// started directly with the words of the job's argument, on one of a fixed
// number of workers (ids 1 to N); further jobs wait in submission order.
// Events reach the listener as a broker's would: a worker became free, the
// job was assigned, its answer (what it wrote to standard output, without
// trailing line breaks) and its end; a job whose process fails, writes
// nothing, writes too much or outlives the time limit is dropped.
class LocalWorkerPool : public JobOperationInterfaceExtension {
public:
    struct Settings {
        std::filesystem::path program;
        int workers = 1;
        // A job running longer is killed and dropped; a job's own positive
        // "MaxTime" in seconds, when shorter, takes precedence.
        std::chrono::seconds timeLimit {600};
        // Output beyond this is not an answer: the job is dropped.
        std::size_t outputLimit = 1 << 20;
    };

    // The loop must outlive the pool.
    LocalWorkerPool(EventLoop& loop, Settings settings);
    // Kills every running process; no event is raised after this.
    ~LocalWorkerPool() override;
    LocalWorkerPool(const LocalWorkerPool&) = delete;
    LocalWorkerPool& operator=(const LocalWorkerPool&) = delete;

    // Not owned; null stops the events. Events already posted for a
    // listener reach the listener current when they are delivered.
    void setEventListener(job_level::framework::MiddlewareEventInterface* listener) { listener_ = listener; }

    std::int32_t submitJob(const JobDescription& job) override;
    int abortJob(std::int32_t jobId) override;
    // The engines read no input: always kFailed.
    int sendJobinput(std::int32_t jobId, const std::string& input) override;
    // Every local worker takes jobs: always kFailed, nothing changes.
    int selectWorker(const std::vector<WorkerFilter>& filters, std::int32_t priority) override;
    int selectWorker(
        const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore) override;
    std::optional<std::string> jobArgument(std::int32_t jobId) const override;

    int workers() const { return static_cast<int>(slots_.size()); }
    int runningJobs() const;
    std::size_t queuedJobs() const { return queue_.size(); }

private:
    struct Job;

    void startQueued();
    void start(std::int32_t jobId, int slot);
    void onOutput(std::int32_t jobId);
    void onErrorText(std::int32_t jobId);
    void onEnded(std::int32_t jobId);
    void onTimeout(std::int32_t jobId);
    // Stops the job's process, watches and timer and frees its worker; the
    // job stays known until its last event was delivered.
    void release(Job& job);
    void finish(std::int32_t jobId, bool dropped);
    void workerFreed();
    void offerWorker();
    // Posts an event of the job; it is not delivered when the job was
    // aborted meanwhile. After the last one the job is forgotten.
    void raise(std::int32_t jobId, bool last,
        std::function<void(job_level::framework::MiddlewareEventInterface&)> event);

    EventLoop& loop_;
    Settings settings_;
    job_level::framework::MiddlewareEventInterface* listener_ = nullptr;
    std::int32_t nextJobId_ = 1;
    std::map<std::int32_t, std::unique_ptr<Job>> jobs_;
    std::deque<std::int32_t> queue_;
    // The job on each worker, 0 when the worker is free.
    std::vector<std::int32_t> slots_;
    // Shared with posted events, which do nothing once the pool is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tarn::client
