#pragma once

#include "grid/EventLoop.h"
#include "grid/JobOperationInterfaceExtension.h"
#include "joblevel/RunInterposer.h"
#include "support/InstantAnswers.h"

#include <functional>
#include <map>
#include <memory>

// Workers that answer each job on the next turn of the event loop, put in
// place of a run's workers (local or on the grid): what is measured is then
// the editor's own work per job. Events come as a worker's would: assigned,
// the answer, done, and the offer of a free worker.
class InstantWorkers : public job_level::RunInterposer, public tarn::client::JobOperationInterfaceExtension {
public:
    // nodeOf gives the search node of a job the middleware still holds.
    InstantWorkers(EventLoop& loop, std::function<BaseNode*(std::int32_t)> nodeOf, int workers);
    ~InstantWorkers() override;
    InstantWorkers(const InstantWorkers&) = delete;
    InstantWorkers& operator=(const InstantWorkers&) = delete;

    tarn::client::JobOperationInterfaceExtension& jobOperationsFor(
        tarn::client::JobOperationInterfaceExtension&) override
    {
        return *this;
    }
    job_level::framework::MiddlewareEventInterface& eventListenerFor(
        job_level::framework::MiddlewareEventInterface& middleware) override;
    job_level::framework::AlgorithmInterface& algorithmFor(
        job_level::framework::AlgorithmInterface& search) override
    {
        return search;
    }
    void releaseRun() override { listener_ = nullptr; }

    std::int32_t submitJob(const tarn::client::JobDescription& job) override;
    int abortJob(std::int32_t jobId) override;
    int sendJobinput(std::int32_t, const std::string&) override { return kFailed; }
    int selectWorker(const std::vector<tarn::client::WorkerFilter>&, std::int32_t) override
    {
        return kFailed;
    }
    int selectWorker(const std::vector<std::int32_t>&, std::int32_t, std::int32_t) override
    {
        return kFailed;
    }
    std::optional<std::string> jobArgument(std::int32_t jobId) const override;

    long long jobsAnswered() const { return answered_; }

private:
    void answer(std::int32_t jobId);
    void offerWorker();

    EventLoop& loop_;
    std::function<BaseNode*(std::int32_t)> nodeOf_;
    int workers_;
    job_level::framework::MiddlewareEventInterface* listener_ = nullptr;
    // Jobs submitted and not yet answered or aborted, with their arguments.
    std::map<std::int32_t, std::string> jobs_;
    std::int32_t nextJobId_ = 1;
    long long answered_ = 0;
    InstantAnswers answers_;
    // Cleared when the object goes: a posted answer then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
