/*
 * Stands in for a run's workers: each submitted job is kept with its argument and answered on a
 * later turn of the loop, through the listener handed over in eventListenerFor, as assigned,
 * message and done, then an offer of a free worker. The shared alive flag keeps posted calls from
 * touching the object after it is gone.
 */
#include "ui/InstantWorkers.h"

#include "grid/MiddlewareEventInterface.h"

InstantWorkers::InstantWorkers(EventLoop& loop, std::function<BaseNode*(std::int32_t)> nodeOf, int workers)
    : loop_(loop)
    , nodeOf_(std::move(nodeOf))
    , workers_(workers)
{
}

InstantWorkers::~InstantWorkers()
{
    *alive_ = false;
}

job_level::framework::MiddlewareEventInterface& InstantWorkers::eventListenerFor(
    job_level::framework::MiddlewareEventInterface& middleware)
{
    listener_ = &middleware;
    return middleware;
}

std::int32_t InstantWorkers::submitJob(const tarn::client::JobDescription& job)
{
    const std::int32_t jobId = nextJobId_++;
    jobs_[jobId] = job.argument;
    loop_.post([this, alive = alive_, jobId] {
        if (*alive)
            answer(jobId);
    });
    // With 2 workers, the first pending job triggers an offer and the second does not.
    if (static_cast<int>(jobs_.size()) < workers_)
        offerWorker();
    return jobId;
}

int InstantWorkers::abortJob(std::int32_t jobId)
{
    if (!jobs_.erase(jobId))
        return kFailed;
    offerWorker();
    return kDone;
}

std::optional<std::string> InstantWorkers::jobArgument(std::int32_t jobId) const
{
    auto found = jobs_.find(jobId);
    return found == jobs_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void InstantWorkers::answer(std::int32_t jobId)
{
    // A job aborted before its turn, or a run already released, gets no events.
    BaseNode* node = jobs_.count(jobId) && listener_ ? nodeOf_(jobId) : nullptr;
    if (!node)
        return;
    listener_->onJobAssignDone(jobId);
    const std::string text = answers_.answer(node);
    ++answered_;
    jobs_.erase(jobId);
    // Each call may end the run, which releases the listener.
    if (listener_)
        listener_->onMessage(jobId, text);
    if (listener_)
        listener_->onJobDone(jobId, 1);
    offerWorker();
}

void InstantWorkers::offerWorker()
{
    loop_.post([this, alive = alive_] {
        if (*alive && listener_ && static_cast<int>(jobs_.size()) < workers_)
            listener_->onAvailableWorker();
    });
}
