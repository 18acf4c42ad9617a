/*
 * Keeps the client agent's local job and worker lists in step with the broker. A submitted job
 * gets a local id, waits in the job manager's submit queue, and is handed to BrokerAgent one per
 * JNEXT by sendNextJob. The agent is passed as its own session and job handler, so incoming worker
 * and job messages land in the on* methods here and update the lists. nextJobWanted_ links the two
 * paths: onNextJobWanted sets it, and each sent or refused job clears it. Disconnecting or losing
 * the connection empties both lists.
 */
#include "grid/BrokerAgentExtension.h"

#include <algorithm>

namespace tarn::client {

namespace {

// Compared with the code of JSUBMIT_ACK; any other code removes the job.
constexpr const char* kSuccessCode = "001";

} // namespace

// Null managers are replaced by default ones, so jobs_ and workers_ are non-null afterwards. This
// object is passed twice, being both a HandlerInterface and a JobHandlerInterface.
BrokerAgentExtension::BrokerAgentExtension(
    std::unique_ptr<JobManager> jobs, std::unique_ptr<WorkerManager> workers)
    : EndTemplate(*this, *this)
    , jobs_(jobs ? std::move(jobs) : std::make_unique<JobManager>())
    , workers_(workers ? std::move(workers) : std::make_unique<WorkerManager>())
{
    setConnectionHandler(this);
}

std::int32_t BrokerAgentExtension::submitJob(const JobDescription& job)
{
    JobEntry entry;
    // The id comes from the job manager, and it is returned even while the job is still waiting in
    // the queue.
    entry.jobId = jobs_->takeNextJobId();
    entry.state = kJobWaiting;
    entry.description = job;
    std::int32_t jobId = entry.jobId;
    jobs_->add(std::move(entry));
    jobs_->submitQueue().push_back(jobId);
    // Sends at once only if a JNEXT is already pending.
    sendNextJob();
    return jobId;
}

void BrokerAgentExtension::sendNextJob()
{
    std::deque<std::int32_t>& queue = jobs_->submitQueue();
    // At most one job leaves per JNEXT, since a send clears the flag. For example, with queue [3,
    // 4] and one JNEXT, job 3 is sent and job 4 waits for the next JNEXT.
    while (nextJobWanted_ && !queue.empty()) {
        const JobEntry* job = jobs_->find(queue.front());
        if (!job) {
            // Removed meanwhile (refused or aborted): nothing to send.
            queue.pop_front();
            continue;
        }
        // Only kNotLoggedIn keeps the job queued; any other result counts as sent and pops it.
        if (BrokerAgent::submitJob(job->jobId, job->description) == OperationInterface::kNotLoggedIn) {
            // Nobody asked under this session: the job waits for the next JNEXT.
            nextJobWanted_ = false;
            return;
        }
        queue.pop_front();
        nextJobWanted_ = false;
    }
}

int BrokerAgentExtension::abortJob(std::int32_t jobId)
{
    JobEntry* job = jobs_->find(jobId);
    if (job)
        job->aborted = true;
    // A job still in the local queue never reaches the broker.
    std::deque<std::int32_t>& queue = jobs_->submitQueue();
    auto queued = std::find(queue.begin(), queue.end(), jobId);
    // A queued job is aborted locally: it leaves the queue, its state becomes Abort, and kPosted
    // is returned without any packet.
    if (queued != queue.end()) {
        queue.erase(queued);
        jobs_->setState(jobId, kJobAbort);
        return OperationInterface::kPosted;
    }
    // A job already handed over is aborted through the broker, and its state changes only when
    // JABORT_ACK arrives.
    return BrokerAgent::abortJob(jobId);
}

int BrokerAgentExtension::sendJobinput(std::int32_t jobId, const std::string& input)
{
    return BrokerAgent::sendJobinput(jobId, input);
}

int BrokerAgentExtension::selectWorker(const std::vector<WorkerFilter>& filters, std::int32_t priority)
{
    return BrokerAgent::selectWorker(filters, priority);
}

int BrokerAgentExtension::selectWorker(
    const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore)
{
    return BrokerAgent::selectWorker(workerIds, priority, maxCore);
}

std::optional<std::string> BrokerAgentExtension::jobArgument(std::int32_t jobId) const
{
    const JobEntry* job = jobs_->find(jobId);
    if (!job)
        return std::nullopt;
    return job->description.argument;
}

int BrokerAgentExtension::login(
    const std::string& name, const std::string& password, const std::string& description)
{
    return BrokerAgent::login(name, password, description);
}

int BrokerAgentExtension::relogin()
{
    return BrokerAgent::relogin();
}

int BrokerAgentExtension::disconnect()
{
    workers_->clear();
    jobs_->clear();
    // The pending JNEXT is dropped along with the lists before logout clears the user.
    nextJobWanted_ = false;
    return logout();
}

int BrokerAgentExtension::askInfo()
{
    return BrokerAgent::askInfo();
}

int BrokerAgentExtension::askInfo(const std::string& organization)
{
    return BrokerAgent::askInfo(organization);
}

int BrokerAgentExtension::askInfo(const std::vector<std::int32_t>& workerIds)
{
    return BrokerAgent::askInfo(workerIds);
}

void BrokerAgentExtension::onInitConnect(const std::string& address, std::uint16_t port)
{
    connect(address, port);
}

void BrokerAgentExtension::onReconnected()
{
    relogin();
}

void BrokerAgentExtension::onConnectionLost()
{
    workers_->clear();
    jobs_->clear();
}

void BrokerAgentExtension::onWorkerSelected(
    const std::string&, const std::string&, const std::vector<std::int32_t>& workerIds)
{
    workers_->selectAll(false);
    // Also a selected worker that is no longer listed.
    std::vector<std::int32_t> stale(workers_->selected().begin(), workers_->selected().end());
    for (std::int32_t workerId : stale)
        workers_->select(workerId, false);
    // The broker's list is applied last, so its ids end up selected.
    for (std::int32_t workerId : workerIds)
        workers_->select(workerId, true);
}

void BrokerAgentExtension::onWorkerLost(std::int32_t workerId)
{
    workers_->remove(workerId);
}

void BrokerAgentExtension::onWorkerInfo(const WorkerInfo& worker)
{
    workers_->update(worker);
}

void BrokerAgentExtension::onJobSubmitted(std::int32_t jobId, const std::string& code, const std::string&)
{
    // A refused job is removed from the job manager, so later job messages and aborts no longer
    // find it.
    if (code == kSuccessCode)
        jobs_->setState(jobId, kJobSubmitDone);
    else
        jobs_->remove(jobId);
}

void BrokerAgentExtension::onNextJobWanted()
{
    nextJobWanted_ = true;
    // Setting the flag first lets sendNextJob hand over the oldest queued job, if there is one.
    sendNextJob();
}

void BrokerAgentExtension::onJobDone(
    std::int32_t jobId, std::int32_t, const std::string&, const std::string&, const std::string&)
{
    // Each job message sets the state named by its command; the worker ids and times these
    // handlers receive are not kept.
    jobs_->setState(jobId, kJobDone);
}

void BrokerAgentExtension::onJobFailed(std::int32_t jobId, std::int32_t)
{
    jobs_->setState(jobId, kJobFail);
}

void BrokerAgentExtension::onJobDropped(std::int32_t jobId, std::int32_t)
{
    jobs_->setState(jobId, kJobDrop);
}

void BrokerAgentExtension::onJobDoing(std::int32_t jobId, std::int32_t)
{
    jobs_->setState(jobId, kJobDoing);
}

void BrokerAgentExtension::onJobAssigned(std::int32_t jobId)
{
    jobs_->setState(jobId, kJobAssignDone);
}

void BrokerAgentExtension::onJobAborted(
    std::int32_t jobId, std::int32_t, const std::string&, const std::string&)
{
    jobs_->setState(jobId, kJobAbort);
}

} // namespace tarn::client
