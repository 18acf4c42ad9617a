#pragma once

#include "grid/BrokerAgent.h"
#include "grid/EndTemplate.h"
#include "grid/JobManager.h"
#include "grid/OperationInterfaceExtension.h"
#include "grid/WorkerManager.h"

#include <memory>

namespace tarn::client {

// The client agent with its job and worker lists: jobs are queued locally
// and handed to the broker one per JNEXT; every job and worker command
// updates the lists. The connection notifications do what a client without
// a window expects; the editor's agent overrides them.
class BrokerAgentExtension : public common::EndTemplate<HandlerInterface, BrokerAgent>,
                             public HandlerInterface,
                             public JobHandlerInterface,
                             public OperationInterfaceExtension {
public:
    BrokerAgentExtension(std::unique_ptr<JobManager> jobs, std::unique_ptr<WorkerManager> workers);

    JobManager& jobManager() { return *jobs_; }
    const JobManager& jobManager() const { return *jobs_; }
    WorkerManager& workerManager() { return *workers_; }
    const WorkerManager& workerManager() const { return *workers_; }
    bool nextJobWanted() const { return nextJobWanted_; }

    // The job operations. submitJob queues the job (state Waiting) and
    // returns its id; it goes to the broker at the next JNEXT.
    std::int32_t submitJob(const JobDescription& job) override;
    // Also marks the job aborted: it raises no further events.
    int abortJob(std::int32_t jobId) override;
    int sendJobinput(std::int32_t jobId, const std::string& input) override;
    int selectWorker(const std::vector<WorkerFilter>& filters, std::int32_t priority) override;
    int selectWorker(
        const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore) override;
    std::optional<std::string> jobArgument(std::int32_t jobId) const override;

    int login(const std::string& name, const std::string& password, const std::string& description) override;
    int relogin() override;
    int disconnect() override;
    int askInfo() override;
    int askInfo(const std::string& organization) override;
    int askInfo(const std::vector<std::int32_t>& workerIds) override;
    using BrokerAgent::submitJob;

    void onInitConnect(const std::string& address, std::uint16_t port) override;
    void onHeartBeat() override { }
    void onConnected() override { }
    void onReconnected() override;
    void onConnectFailed() override { }
    void onConnectionLost() override;
    void onUserChanged() override { }
    void onLogin(const std::string&, const std::string&) override { }
    void onWorkerSelected(const std::string& code, const std::string& message,
        const std::vector<std::int32_t>& workerIds) override;
    void onWorkerLost(std::int32_t workerId) override;
    void onWorkerInfo(const WorkerInfo& worker) override;
    void onUnknown(const std::string&) override { }

    void onJobSubmitted(std::int32_t jobId, const std::string& code, const std::string& message) override;
    void onNextJobWanted() override;
    void onJobMessage(
        std::int32_t, std::int32_t, const std::string&, const std::string&, const std::string&) override
    {
    }
    void onJobDone(std::int32_t jobId, std::int32_t workerId, const std::string& stime,
        const std::string& utime, const std::string& ktime) override;
    void onJobFailed(std::int32_t jobId, std::int32_t workerId) override;
    void onJobDropped(std::int32_t jobId, std::int32_t workerId) override;
    void onJobDoing(std::int32_t jobId, std::int32_t workerId) override;
    void onJobAssigned(std::int32_t jobId) override;
    void onJobAborted(std::int32_t jobId, std::int32_t workerId, const std::string& code,
        const std::string& message) override;

protected:
    // Hands the oldest queued job to the broker when it asked for one. A job
    // the agent refuses (not logged in) stays first in the queue.
    void sendNextJob();
    void setNextJobWanted(bool wanted) { nextJobWanted_ = wanted; }

private:
    std::unique_ptr<JobManager> jobs_;
    std::unique_ptr<WorkerManager> workers_;
    bool nextJobWanted_ = false;
};

} // namespace tarn::client
