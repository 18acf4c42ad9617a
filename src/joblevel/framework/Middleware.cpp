/*
 * Connects one job-level algorithm to the job operations of a grid client. submitJob records each
 * job in jobs_ and counts jobs per node for the node's job mark. Each later event for the job goes
 * through takeJob, which removes it and clears the mark when the node's last job leaves. After
 * each event, checkFinished decides whether to dispatch again, stop the algorithm, or finalise;
 * finalisation happens once, after the algorithm stopped and jobs_ is empty. While paused, results
 * are queued in pausedMessages_ and replayed by resume.
 */
#include "joblevel/framework/Middleware.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "grid/JobOperationInterfaceExtension.h"
#include "joblevel/framework/AlgorithmInterface.h"
#include "record/GameTree.h"

#include <algorithm>

namespace job_level::framework {

void Middleware::setAlgorithm(AlgorithmInterface* algorithm)
{
    algorithm_ = algorithm;
    // A new algorithm starts with a zero node counter and can be finalised again.
    nodeCounter_ = 0;
    finalized_ = false;
    idle_ = false;
}

void Middleware::onAvailableWorker()
{
    if (!algorithm_ || !algorithm_->isRunning() || mode_ == kPaused)
        return;
    // idle_ records that this worker found nothing to dispatch; checkFinished uses it to retry
    // after the next job leaves.
    idle_ = !algorithm_->dispatchOne();
    checkFinished(false);
}

std::int32_t Middleware::submitJob(
    const std::string& appName, const std::string& appVersion, const std::string& argument, BaseNode* node)
{
    if (!operations_)
        return 0;
    tarn::client::JobDescription job;
    job.appName = appName;
    job.appVersion = appVersion;
    job.priority = jobSettings_.priority;
    job.cores = jobSettings_.cores;
    job.abortable = jobSettings_.abortable;
    job.avgTime = jobSettings_.avgTime;
    job.maxTime = jobSettings_.maxTime;
    job.argument = argument;
    const std::int32_t jobId = operations_->submitJob(job);
    jobs_[jobId] = node;
    // Only the first outstanding job for a node sets its mark; a second job for the same node just
    // raises the count to 2.
    if (++jobsPerNode_[node] == 1)
        setJobMark(node, true);
    return jobId;
}

BaseNode* Middleware::jobNode(std::int32_t jobId) const
{
    auto found = jobs_.find(jobId);
    return found == jobs_.end() ? nullptr : found->second;
}

BaseNode* Middleware::takeJob(std::int32_t jobId)
{
    auto found = jobs_.find(jobId);
    if (found == jobs_.end())
        return nullptr;
    BaseNode* node = found->second;
    jobs_.erase(found);
    auto count = jobsPerNode_.find(node);
    if (count != jobsPerNode_.end() && --count->second == 0) {
        jobsPerNode_.erase(count);
        setJobMark(node, false);
    }
    return node;
}

std::vector<std::pair<std::int32_t, BaseNode*>> Middleware::takeAllJobs()
{
    std::vector<std::pair<std::int32_t, BaseNode*>> taken(jobs_.begin(), jobs_.end());
    // Pairs sort by job id first, and ids are unique map keys, so the order is by id alone.
    std::sort(taken.begin(), taken.end());
    for (const auto& [jobId, node] : taken)
        takeJob(jobId);
    // Queued results belong to jobs that were just taken, so they are discarded too.
    pausedMessages_.clear();
    return taken;
}

void Middleware::onMessage(std::int32_t jobId, const std::string& message)
{
    if (!jobs_.count(jobId)) {
        debugConsole() << "Error: Receive message with unknown JID: " << jobId << "\r\n";
        return;
    }
    // A paused result stays in jobs_, so the job still counts as outstanding and the run cannot
    // finalise meanwhile.
    if (mode_ == kPaused) {
        pausedMessages_.emplace_back(jobId, message);
        return;
    }
    handleMessage(jobId, message);
}

void Middleware::handleMessage(std::int32_t jobId, const std::string& message)
{
    // The job leaves the table and its mark is cleared before the algorithm sees the result, so
    // the table is current when isFinished runs.
    BaseNode* node = takeJob(jobId);
    if (!node)
        return;
    if (algorithm_)
        algorithm_->onMessage(jobId, node, message);
    checkFinished(true);
}

void Middleware::checkFinished(bool retryDispatch)
{
    if (!algorithm_ || finalized_)
        return;
    // A run that has already stopped is not asked again; it only waits for its table to drain.
    if (algorithm_->isRunning()) {
        bool finished = algorithm_->isFinished();
        if (!finished && retryDispatch && idle_ && mode_ != kPaused) {
            // The last result may have made new work available.
            idle_ = !algorithm_->dispatchOne();
            finished = algorithm_->isFinished();
        }
        // Nothing to dispatch and nothing outstanding: the run cannot go on.
        if (finished || (idle_ && jobs_.empty() && mode_ != kPaused))
            algorithm_->stop();
    }
    finishIfDrained();
}

void Middleware::finishIfDrained()
{
    if (!algorithm_ || finalized_ || algorithm_->isRunning() || !jobs_.empty())
        return;
    finalized_ = true;
    algorithm_->finalize();
}

void Middleware::onJobAssignDone(std::int32_t jobId)
{
    if (algorithm_ && jobs_.count(jobId))
        algorithm_->onJobAssignDone(jobId);
}

void Middleware::onJobDropped(std::int32_t jobId, std::int32_t workerId)
{
    auto paused = std::find_if(pausedMessages_.begin(), pausedMessages_.end(),
        [jobId](const auto& entry) { return entry.first == jobId; });
    if (paused != pausedMessages_.end())
        return; // its result is here already
    BaseNode* node = takeJob(jobId);
    if (!node) {
        debugConsole() << "ERROR: JId doesn't exist. (" << jobId << ")\r\n";
        return;
    }
    if (algorithm_)
        algorithm_->onJobDropped(jobId, workerId, node);
    checkFinished(true);
}

void Middleware::onJobDone(std::int32_t jobId, std::int32_t workerId)
{
    // A job that answered has left the table already.
    if (!jobs_.count(jobId))
        return;
    auto paused = std::find_if(pausedMessages_.begin(), pausedMessages_.end(),
        [jobId](const auto& entry) { return entry.first == jobId; });
    if (paused != pausedMessages_.end())
        return;
    debugConsole() << "Job " << jobId << " ended without a result\r\n";
    // Treated as a drop, so the job leaves the table and the algorithm's onJobDropped is told.
    onJobDropped(jobId, workerId);
}

void Middleware::onMessageDelayed(std::int32_t jobId, std::int32_t sleep, const std::string& message)
{
    // The job stays outstanding, since a delayed message is only passed on to the algorithm.
    BaseNode* node = jobNode(jobId);
    if (!node) {
        debugConsole() << "Error: Receive delayed message with unknown JID: " << jobId << "\r\n";
        return;
    }
    if (algorithm_)
        algorithm_->onMessageDelayed(jobId, sleep, node, message);
}

void Middleware::pause()
{
    mode_ = kPaused;
}

void Middleware::resume()
{
    if (mode_ != kPaused)
        return;
    // While kResuming, results that arrive during the replay are handled at once instead of
    // queued, and checkFinished may dispatch.
    mode_ = kResuming;
    std::vector<std::pair<std::int32_t, std::string>> kept;
    // Swapping empties the queue before the replay, so handleMessage works on a stable copy and
    // onJobDropped no longer finds these ids as queued.
    kept.swap(pausedMessages_);
    for (const auto& [jobId, message] : kept)
        handleMessage(jobId, message);
    mode_ = kRunning;
    // Makes one dispatch attempt, as a newly free worker would, now that mode_ is kRunning.
    onAvailableWorker();
}

} // namespace job_level::framework
