#pragma once

#include "grid/JobDescription.h"
#include "grid/MiddlewareEventInterface.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class BaseNode;

namespace tarn::client {
class JobOperationInterfaceExtension;
}

namespace job_level::framework {

class AlgorithmInterface;

// The job attributes of "JobSetting.ini" given to every submitted job.
struct JobSettings {
    std::int32_t priority = 5;
    std::int32_t cores = 1;
    bool abortable = false;
    std::string avgTime;
    std::string maxTime;
};

// Between a job-level algorithm and whoever runs its jobs: keeps the table
// of outstanding jobs (job id -> the node the job was submitted for), turns
// job events into algorithm calls, asks the algorithm for work whenever a
// worker is free, and ends the run: stopped when the algorithm says it is
// finished or nothing is left to do, finalised exactly once when the last
// outstanding job has left the table.
//
// A job leaves the table when its result arrives (accepted or not), when it
// is dropped, or when it ends without a result; the node's job mark is
// cleared then. Events of job ids not in the table are written to the
// debug console and ignored.
class Middleware : public MiddlewareEventInterface {
public:
    enum Mode { kRunning = 0, kPaused = 1, kResuming = 2 };

    Middleware() = default;

    // Not owned; must outlive every run.
    void setJobOperationInterface(tarn::client::JobOperationInterfaceExtension* operations)
    {
        operations_ = operations;
    }
    tarn::client::JobOperationInterfaceExtension* jobOperations() const { return operations_; }
    void setJobSettings(JobSettings settings) { jobSettings_ = std::move(settings); }
    const JobSettings& jobSettings() const { return jobSettings_; }

    void onAvailableWorker() override;
    void onMessage(std::int32_t jobId, const std::string& message) override;
    void onJobAssignDone(std::int32_t jobId) override;
    void onJobDropped(std::int32_t jobId, std::int32_t workerId) override;
    void onJobDone(std::int32_t jobId, std::int32_t workerId) override;
    void onMessageDelayed(std::int32_t jobId, std::int32_t sleep, const std::string& message) override;

    // Submits a job for node and records it; the node gets its job mark.
    // Returns the job id (0 when no job operations are set).
    std::int32_t submitJob(const std::string& appName, const std::string& appVersion,
        const std::string& argument, BaseNode* node);

    // "Pause job-level": results are kept, nothing is dispatched.
    void pause();
    // "Resume job-level": the kept results are handled in arrival order,
    // then one dispatch is tried.
    void resume();
    Mode mode() const { return mode_; }

    // Called by AlgorithmInterface::attach.
    void setAlgorithm(AlgorithmInterface* algorithm);
    AlgorithmInterface* algorithm() const { return algorithm_; }
    // After a run was stopped from outside (the algorithm's stop and
    // cancelAll): finalises it when no job is outstanding any more.
    void finishIfDrained();

    // Positions created by the current run, compared with the node limit.
    int nodeCounter() const { return nodeCounter_; }
    void resetNodeCounter() { nodeCounter_ = 0; }
    void countNode() { ++nodeCounter_; }

    bool isIdle() const { return idle_; }
    std::size_t outstandingJobs() const { return jobs_.size(); }
    // The node of an outstanding job; null when the id is not outstanding.
    BaseNode* jobNode(std::int32_t jobId) const;
    // An outstanding job was submitted for node.
    bool hasJobAt(BaseNode* node) const { return jobsPerNode_.count(node) != 0; }
    // Empties the job table, clearing the nodes' job marks, and returns
    // (job id, node) of every job it held, in id order.
    std::vector<std::pair<std::int32_t, BaseNode*>> takeAllJobs();
    bool isFinalized() const { return finalized_; }

private:
    // Removes the job from the table and clears its node's job mark unless
    // another outstanding job is for the same node; null when unknown.
    BaseNode* takeJob(std::int32_t jobId);
    void handleMessage(std::int32_t jobId, const std::string& message);
    // The finish test after every event; stops and finalises as due. After
    // a job left, an idle run first tries to dispatch again: the job's end
    // may have made new work available.
    void checkFinished(bool retryDispatch);

    tarn::client::JobOperationInterfaceExtension* operations_ = nullptr;
    AlgorithmInterface* algorithm_ = nullptr;
    JobSettings jobSettings_;
    bool idle_ = false;
    bool finalized_ = false;
    std::unordered_map<std::int32_t, BaseNode*> jobs_;
    // Outstanding jobs per node: the node keeps its job mark while one is left.
    std::unordered_map<BaseNode*, int> jobsPerNode_;
    int nodeCounter_ = 0;
    Mode mode_ = kRunning;
    // Results that arrived while paused, in arrival order.
    std::vector<std::pair<std::int32_t, std::string>> pausedMessages_;
};

} // namespace job_level::framework
