/*
 * Hands jobs to jl-worker processes over NATS and turns the workers' messages into
 * WorkerBackendEvents. Workers become known from info announcements or by accepting a job. They
 * are lost on bye, or after kWorkerTimeoutSeconds without a message, checked once a second. A job
 * sits in offers_ while its published offer awaits an answer, moves to placed_ when a worker
 * accepts, and leaves on a final event or when its worker is lost. An offer that is refused or
 * unanswered within kOfferTimeout is given back to the broker after kRetryDelay. start() must be
 * called once to subscribe, say hello and begin the silence check.
 */
#include "jl-broker/NatsWorkerPool.h"

#include "nats-jobs/NatsJobSubjects.h"

#include <algorithm>
#include <charconv>

namespace broker {

namespace {

using natsjobs::NatsMessage;

// How long a job offer waits for a worker's answer, and how long a job that
// nobody took waits before it is offered again.
constexpr std::chrono::milliseconds kOfferTimeout(3000);
constexpr std::chrono::milliseconds kRetryDelay(200);

// Parse errors are ignored. An empty or malformed header reads as 0, and parsing stops at the
// first bad character: "" gives 0 and "12abc" gives 12. toSeconds and toKey behave the same way.
std::int32_t toInt(const std::string& text)
{
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double toSeconds(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

JobKey toKey(const std::string& text)
{
    JobKey value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string orDash(std::string text)
{
    return text.empty() ? "-" : text;
}

} // namespace

NatsWorkerPool::NatsWorkerPool(standin::PollLoop& loop, natsjobs::NatsClient& nats, std::string brokerName)
    : loop_(loop)
    , nats_(nats)
    , name_(std::move(brokerName))
{
}

// Cancels the check timer and every offer timeout, since their callbacks capture this.
NatsWorkerPool::~NatsWorkerPool()
{
    loop_.cancelTimer(checkTimer_);
    for (auto& [key, offer] : offers_)
        loop_.cancelTimer(offer.timeout);
}

// flush runs after the subscriptions and before hello, so the server has the subscriptions when
// workers answer the hello.
void NatsWorkerPool::start()
{
    nats_.subscribe(
        std::string(natsjobs::kInfoSubject), [this](const NatsMessage& message) { onInfo(message); });
    nats_.subscribe(
        std::string(natsjobs::kByeSubject), [this](const NatsMessage& message) { onBye(message); });
    nats_.subscribe(
        natsjobs::brokerAcceptSubject(name_), [this](const NatsMessage& message) { onAccept(message); });
    nats_.subscribe(
        natsjobs::brokerEventsSubject(name_), [this](const NatsMessage& message) { onEvent(message); });
    nats_.flush();
    nats_.publish(NatsMessage {std::string(natsjobs::kHelloSubject), {}, {}, {}});
    checkTimer_ = loop_.startTimer(std::chrono::seconds(1), [this] { checkWorkers(); });
}

NatsWorkerPool::Worker* NatsWorkerPool::findWorker(const std::string& name)
{
    auto found = workers_.find(name);
    return found == workers_.end() ? nullptr : &found->second;
}

// Returns 0 for an unknown name. Ids from nextWorkerId_ start at 1.
std::int32_t NatsWorkerPool::workerId(const std::string& name) const
{
    auto found = workers_.find(name);
    return found == workers_.end() ? 0 : found->second.state.workerId;
}

// Room that neither running jobs nor outstanding direct offers use; slots 4, busy 2 and offered 1
// give 1. It is clamped at 0 because an announced busy may exceed slots.
int NatsWorkerPool::spare(const Worker& worker) const
{
    return std::max(0, worker.state.slots - worker.busy - worker.offered);
}

int NatsWorkerPool::freeSlots(const std::set<std::int32_t>& allowed) const
{
    int free = 0;
    for (const auto& [name, worker] : workers_)
        if (allowed.empty() || allowed.count(worker.state.workerId))
            free += spare(worker);
    // Without a restriction, offers on the shared subject are subtracted too, since any worker may
    // take them. For example, two workers with 2 spare each and one shared offer give 3.
    return allowed.empty() ? std::max(0, free - groupOffers_) : free;
}

// A restricted job goes to the allowed worker with the most spare room, on that worker's own
// subject. Any other job goes on the shared jobs subject. Answers come back on this broker's
// accept subject and job events on its events subject.
bool NatsWorkerPool::start(JobKey key, const EngineWork& work, const std::set<std::int32_t>& allowed)
{
    if (freeSlots(allowed) <= 0)
        return false;
    Offer offer;
    offer.work = work;
    std::string subject(natsjobs::kJobsSubject);
    if (!allowed.empty()) {
        // The selected worker with the most room takes it directly.
        Worker* best = nullptr;
        for (auto& [name, worker] : workers_)
            if (allowed.count(worker.state.workerId) && (!best || spare(worker) > spare(*best)))
                best = &worker;
        if (!best || spare(*best) <= 0)
            return false;
        offer.worker = best->state.name;
        ++best->offered;
        subject = natsjobs::workerJobsSubject(offer.worker);
    } else {
        ++groupOffers_;
    }
    NatsMessage message;
    message.subject = subject;
    message.reply = natsjobs::brokerAcceptSubject(name_);
    message.headers[natsjobs::kJobKey] = std::to_string(key);
    message.headers[natsjobs::kEvents] = natsjobs::brokerEventsSubject(name_);
    message.headers[natsjobs::kAppName] = work.appName;
    message.headers[natsjobs::kAppVersion] = work.appVersion;
    if (work.maxSeconds > 0)
        message.headers[natsjobs::kMaxSeconds] = std::to_string(work.maxSeconds);
    message.data = work.argument;
    // An unanswered offer is given back as if it had been refused. The id is zeroed first because
    // the timer has fired.
    offer.timeout = loop_.startTimer(kOfferTimeout, [this, key] {
        auto found = offers_.find(key);
        if (found != offers_.end()) {
            found->second.timeout = 0;
            giveBack(key);
        }
    });
    offers_[key] = std::move(offer);
    nats_.publish(message);
    return true;
}

// Undoes the offer's count, either the shared one or the worker's own, and drops the offer. The
// broker hears onJobReturned only after kRetryDelay.
void NatsWorkerPool::giveBack(JobKey key)
{
    auto found = offers_.find(key);
    if (found == offers_.end())
        return;
    loop_.cancelTimer(found->second.timeout);
    if (found->second.worker.empty())
        --groupOffers_;
    else if (Worker* worker = findWorker(found->second.worker))
        worker->offered = std::max(0, worker->offered - 1);
    offers_.erase(found);
    // Nobody took it: the broker offers it again a little later.
    loop_.startTimer(kRetryDelay, [this, key] { events_->onJobReturned(key); });
}

// A "yes" for a key with no offer, meaning the offer was already given back, gets an abort. Any
// other answer gives the job back. A "yes" moves the job to placed_, counts it as busy on the
// worker that accepted, and reports onJobAssigned. An abort requested while the job was on offer
// is sent now.
void NatsWorkerPool::onAccept(const NatsMessage& message)
{
    JobKey key = toKey(message.header(natsjobs::kJobKey));
    std::string workerName = message.header(natsjobs::kWorker);
    auto found = offers_.find(key);
    if (found == offers_.end()) {
        // Taken after the offer had timed out: it runs elsewhere by now.
        if (message.header(natsjobs::kAccepted) == "yes")
            sendControl(workerName, key, "abort", "");
        return;
    }
    if (message.header(natsjobs::kAccepted) != "yes") {
        giveBack(key);
        return;
    }
    loop_.cancelTimer(found->second.timeout);
    if (found->second.worker.empty())
        --groupOffers_;
    else if (Worker* worker = findWorker(found->second.worker))
        worker->offered = std::max(0, worker->offered - 1);
    bool aborting = found->second.aborting;
    offers_.erase(found);
    Worker* worker = findWorker(workerName);
    if (!worker) {
        // A worker that has not announced itself yet: ask it to.
        nats_.publish(NatsMessage {std::string(natsjobs::kHelloSubject), {}, {}, {}});
        // Only the id and name are set here. The worker's info message in reply to the hello fills
        // in the rest.
        Worker& added = workers_[workerName];
        added.state.workerId = ++nextWorkerId_;
        added.state.name = workerName;
        added.lastHeard = Clock::now();
        worker = &added;
    }
    ++worker->busy;
    worker->state.jobs.push_back(key);
    placed_[key] = Placed {workerName, aborting};
    events_->onJobAssigned(key, worker->state.workerId);
    if (aborting)
        sendControl(workerName, key, "abort", "");
}

// Events for keys not in placed_ are dropped. Any event refreshes the worker's lastHeard. "doing"
// and "output" leave the job placed; any other event ends it and frees its slot.
void NatsWorkerPool::onEvent(const NatsMessage& message)
{
    JobKey key = toKey(message.header(natsjobs::kJobKey));
    auto found = placed_.find(key);
    if (found == placed_.end())
        return;
    std::string workerName = found->second.worker;
    std::int32_t id = workerId(workerName);
    if (Worker* worker = findWorker(workerName))
        worker->lastHeard = Clock::now();
    std::string event = message.header(natsjobs::kEvent);
    if (event == "doing") {
        events_->onJobDoing(key, id);
        return;
    }
    if (event == "output") {
        events_->onJobOutput(key, id, message.data);
        return;
    }
    bool aborting = found->second.aborting;
    placed_.erase(found);
    if (Worker* worker = findWorker(workerName)) {
        worker->busy = std::max(0, worker->busy - 1);
        std::erase(worker->state.jobs, key);
    }
    // A job with a requested abort is reported as aborted whatever its final event. An
    // unrecognized final event is also reported as aborted.
    if (event == "finished" && !aborting)
        events_->onJobFinished(key, id, toSeconds(message.header(natsjobs::kWall)),
            toSeconds(message.header(natsjobs::kUser)), toSeconds(message.header(natsjobs::kSystem)));
    else if (event == "failed" && !aborting)
        events_->onJobFailed(key, id, orDash(message.header(natsjobs::kReason)));
    else
        events_->onJobAborted(key, id);
    events_->onCapacity();
}

// Creates or updates the worker, and only a new one takes the next id. Every field is replaced,
// with "-" for each missing header, and negative slots are clamped to 0.
void NatsWorkerPool::onInfo(const NatsMessage& message)
{
    std::string name = message.header(natsjobs::kWorker);
    if (name.empty())
        return;
    Worker& worker = workers_[name];
    bool added = worker.state.workerId == 0;
    if (added)
        worker.state.workerId = ++nextWorkerId_;
    worker.lastHeard = Clock::now();
    WorkerState& state = worker.state;
    state.name = name;
    state.address = orDash(message.header(natsjobs::kAddress));
    state.hostName = orDash(message.header(natsjobs::kHost));
    state.os = orDash(message.header(natsjobs::kOs));
    state.cpuSpeed = orDash(message.header(natsjobs::kCpuSpeed));
    state.cpuUsage = orDash(message.header(natsjobs::kCpuUsage));
    state.ramSize = orDash(message.header(natsjobs::kRamSize));
    state.ramUsage = orDash(message.header(natsjobs::kRamUsage));
    state.organization = orDash(message.header(natsjobs::kOrganization));
    state.description = orDash(message.header(natsjobs::kDescription));
    state.slots = std::max(0, toInt(message.header(natsjobs::kSlots)));
    // The announcement may predate jobs this broker placed since.
    worker.busy
        = std::max(toInt(message.header(natsjobs::kBusy)), static_cast<std::int32_t>(state.jobs.size()));
    events_->onCapacity();
}

void NatsWorkerPool::onBye(const NatsMessage& message)
{
    loseWorker(message.header(natsjobs::kWorker));
}

// The worker's direct offers become shared offers that still await an answer. Its placed jobs are
// reported as dropped, or as aborted when an abort was requested, and then onWorkerLost follows.
// The job list is copied first because the worker entry is erased.
void NatsWorkerPool::loseWorker(const std::string& name)
{
    auto found = workers_.find(name);
    if (found == workers_.end())
        return;
    std::int32_t id = found->second.state.workerId;
    std::vector<JobKey> jobs = found->second.state.jobs;
    workers_.erase(found);
    for (auto& [key, offer] : offers_)
        if (offer.worker == name)
            offer.worker.clear(), ++groupOffers_;
    for (JobKey key : jobs) {
        auto placed = placed_.find(key);
        if (placed == placed_.end())
            continue;
        bool aborting = placed->second.aborting;
        placed_.erase(placed);
        if (aborting)
            events_->onJobAborted(key, id);
        else
            events_->onJobDropped(key, id, "worker lost");
    }
    events_->onWorkerLost(id);
}

void NatsWorkerPool::checkWorkers()
{
    // The timer is re-armed first. Names are collected before any worker is lost, because
    // loseWorker erases from workers_ during the scan.
    checkTimer_ = loop_.startTimer(std::chrono::seconds(1), [this] { checkWorkers(); });
    auto deadline = Clock::now() - std::chrono::seconds(natsjobs::kWorkerTimeoutSeconds);
    std::vector<std::string> silent;
    for (const auto& [name, worker] : workers_)
        if (worker.lastHeard < deadline)
            silent.push_back(name);
    for (const std::string& name : silent)
        loseWorker(name);
}

void NatsWorkerPool::sendControl(
    const std::string& worker, JobKey key, const char* action, const std::string& text)
{
    NatsMessage message;
    message.subject = natsjobs::workerControlSubject(worker);
    message.headers[natsjobs::kJobKey] = std::to_string(key);
    message.headers[natsjobs::kEvents] = natsjobs::brokerEventsSubject(name_);
    message.headers[natsjobs::kAction] = action;
    message.data = text;
    nats_.publish(message);
}

// An offered job is only marked. onAccept sends the abort once a worker takes the job, and an
// offer that is given back simply disappears.
void NatsWorkerPool::abort(JobKey key)
{
    auto offered = offers_.find(key);
    if (offered != offers_.end()) {
        // Not taken yet: ended as soon as a worker takes it.
        offered->second.aborting = true;
        return;
    }
    auto found = placed_.find(key);
    if (found == placed_.end())
        return;
    found->second.aborting = true;
    sendControl(found->second.worker, key, "abort", "");
}

void NatsWorkerPool::sendInput(JobKey key, const std::string& text)
{
    auto found = placed_.find(key);
    // Input to a job that is being aborted is not sent.
    if (found != placed_.end() && !found->second.aborting)
        sendControl(found->second.worker, key, "input", text);
}

// busy is capped at slots for display. The list is sorted by id, which is the order in which
// workers first appeared.
std::vector<WorkerState> NatsWorkerPool::workers() const
{
    std::vector<WorkerState> list;
    for (const auto& [name, worker] : workers_) {
        list.push_back(worker.state);
        list.back().busy = std::min(worker.busy, worker.state.slots);
    }
    std::sort(list.begin(), list.end(),
        [](const WorkerState& a, const WorkerState& b) { return a.workerId < b.workerId; });
    return list;
}

} // namespace broker
