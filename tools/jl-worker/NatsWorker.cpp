/*
 * Runs jobs handed out over NATS as engine processes and reports each job's life to the broker
 * that sent it. start subscribes to this worker's own jobs and control subjects and to the hello
 * subject, joins the shared jobs queue group while a slot is free, and announces the host's facts
 * at once and then on a timer. onJob answers the offer, spawns the engine and arms the time limit.
 * Output, abort, input and exit then go through jobs_, keyed by events subject plus job key, until
 * onExit reports the single outcome and frees the slot.
 */
#include "jl-worker/NatsWorker.h"

#include "engine-runner/HostFacts.h"
#include "nats-jobs/NatsJobSubjects.h"

#include <charconv>

namespace worker {

namespace {

using natsjobs::NatsMessage;

// Formats a time with exactly three decimals, so 1.5 gives "1.500" and 0.0004 gives "0.000".
std::string seconds(double value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    return std::string(text, result.ptr);
}

} // namespace

NatsWorker::NatsWorker(
    standin::PollLoop& loop, natsjobs::NatsClient& nats, std::string name, Settings settings)
    : loop_(loop)
    , nats_(nats)
    , name_(std::move(name))
    , settings_(std::move(settings))
{
}

NatsWorker::~NatsWorker()
{
    loop_.cancelTimer(announceTimer_);
    for (auto& [key, job] : jobs_)
        loop_.cancelTimer(job.limitTimer);
}

void NatsWorker::start()
{
    address_ = nats_.clientAddress();
    nats_.subscribe(
        natsjobs::workerJobsSubject(name_), [this](const NatsMessage& message) { onJob(message); });
    nats_.subscribe(
        natsjobs::workerControlSubject(name_), [this](const NatsMessage& message) { onControl(message); });
    nats_.subscribe(std::string(natsjobs::kHelloSubject), [this](const NatsMessage&) { announce(); });
    // The queue group is joined after the direct subscriptions, and the flush waits until the
    // server has seen all of them before the first announcement invites brokers to send jobs.
    updateQueueSubscription();
    nats_.flush();
    announce();
    scheduleAnnounce();
}

void NatsWorker::stop()
{
    if (queueSubscription_)
        nats_.unsubscribe(queueSubscription_);
    queueSubscription_ = 0;
    for (auto& [key, job] : jobs_)
        loop_.cancelTimer(job.limitTimer);
    // The brokers drop this worker's jobs when they hear it leave.
    jobs_.clear();
    NatsMessage bye;
    bye.subject = natsjobs::kByeSubject;
    bye.headers[natsjobs::kWorker] = name_;
    nats_.publish(bye);
    nats_.flush();
}

void NatsWorker::scheduleAnnounce()
{
    // Each firing announces and re-arms itself, so announceTimer_ always holds the latest timer
    // for the destructor to cancel.
    announceTimer_ = loop_.startTimer(std::chrono::seconds(natsjobs::kAnnounceSeconds), [this] {
        announce();
        scheduleAnnounce();
    });
}

void NatsWorker::announce()
{
    standin::HostFacts host = standin::describeHost();
    NatsMessage info;
    info.subject = natsjobs::kInfoSubject;
    info.headers[natsjobs::kWorker] = name_;
    info.headers[natsjobs::kSlots] = std::to_string(settings_.slots);
    info.headers[natsjobs::kBusy] = std::to_string(jobs_.size());
    info.headers[natsjobs::kHost] = host.hostName;
    info.headers[natsjobs::kOs] = host.os;
    info.headers[natsjobs::kCpuSpeed] = host.cpuSpeed;
    info.headers[natsjobs::kCpuUsage] = host.cpuUsage;
    info.headers[natsjobs::kRamSize] = host.ramSize;
    info.headers[natsjobs::kRamUsage] = host.ramUsage;
    info.headers[natsjobs::kOrganization] = settings_.organization;
    info.headers[natsjobs::kDescription]
        = settings_.description.empty() ? "jl-worker: " + settings_.engine : settings_.description;
    info.headers[natsjobs::kAddress] = address_.empty() ? "-" : address_;
    nats_.publish(info);
}

void NatsWorker::updateQueueSubscription()
{
    // Leaving the group when full stops the queue group from handing jobs to a worker that would
    // only refuse them; onExit calls this again once a job ends, which rejoins.
    bool free = static_cast<int>(jobs_.size()) < settings_.slots;
    if (free && !queueSubscription_) {
        queueSubscription_ = nats_.queueSubscribe(std::string(natsjobs::kJobsSubject),
            std::string(natsjobs::kWorkersQueue), [this](const NatsMessage& message) { onJob(message); });
    } else if (!free && queueSubscription_) {
        nats_.unsubscribe(queueSubscription_);
        queueSubscription_ = 0;
    }
}

void NatsWorker::onJob(const NatsMessage& message)
{
    std::string key = message.header(natsjobs::kJobKey);
    std::string events = message.header(natsjobs::kEvents);
    NatsMessage answer;
    answer.subject = message.reply;
    answer.headers[natsjobs::kJobKey] = key;
    answer.headers[natsjobs::kWorker] = name_;
    // An offer is refused when it lacks a key, an events subject or a reply subject, when every
    // slot is busy, or when the same broker already runs this key here. A refusal is still
    // answered whenever a reply subject exists.
    bool take = !key.empty() && !events.empty() && !message.reply.empty()
        && static_cast<int>(jobs_.size()) < settings_.slots && !jobs_.count(events + " " + key);
    answer.headers[natsjobs::kAccepted] = take ? "yes" : "no";
    if (!message.reply.empty())
        nats_.publish(answer);
    if (!take)
        return;

    // Keys are unique per broker; the events subject names the broker.
    std::string jobId = events + " " + key;
    Job& job = jobs_[jobId];
    job.events = events;
    std::string error;
    standin::SpawnedEngine::Handlers handlers;
    handlers.onLine = [this, jobId](std::string line) {
        auto found = jobs_.find(jobId);
        if (found != jobs_.end() && !found->second.aborted)
            report(found->second, jobId, "output", std::move(line));
    };
    handlers.onExit = [this, jobId](const standin::EngineExit& exit) { onExit(jobId, exit); };
    job.process = standin::SpawnedEngine::start(
        loop_, settings_.engine, standin::splitJobArgument(message.data), handlers, error);
    // A spawn failure is reported as failed with the spawner's error, even though the offer was
    // already answered as accepted.
    if (!job.process) {
        report(job, jobId, "failed", {}, {{natsjobs::kReason, error}});
        jobs_.erase(jobId);
        return;
    }
    double limit = 0;
    std::string limitText = message.header(natsjobs::kMaxSeconds);
    // A missing or unparsable limit leaves 0, meaning no limit; 2.5 seconds becomes a 2500 ms
    // timer.
    std::from_chars(limitText.data(), limitText.data() + limitText.size(), limit);
    if (limit > 0) {
        job.limitTimer = loop_.startTimer(
            std::chrono::milliseconds(static_cast<long long>(limit * 1000)), [this, jobId] {
                auto found = jobs_.find(jobId);
                if (found == jobs_.end())
                    return;
                // Clearing the id keeps onExit from cancelling a timer that already fired, and
                // timedOut makes the exit be reported as a time-limit failure.
                found->second.limitTimer = 0;
                found->second.timedOut = true;
                found->second.process->kill();
            });
    }
    report(job, jobId, "doing");
    updateQueueSubscription();
    announce();
}

void NatsWorker::onControl(const NatsMessage& message)
{
    auto found = jobs_.find(message.header(natsjobs::kEvents) + " " + message.header(natsjobs::kJobKey));
    if (found == jobs_.end())
        return;
    std::string action = message.header(natsjobs::kAction);
    if (action == "abort") {
        // Setting aborted before the kill suppresses further output lines and makes onExit report
        // aborted rather than a failure.
        found->second.aborted = true;
        found->second.process->kill();
    } else if (action == "input") {
        found->second.process->sendInput(message.data);
    }
}

void NatsWorker::onExit(const std::string& jobId, const standin::EngineExit& exit)
{
    auto found = jobs_.find(jobId);
    if (found == jobs_.end())
        return;
    Job& job = found->second;
    loop_.cancelTimer(job.limitTimer);
    // Abort is checked before timeout, and timeout before the exit status, because both kill the
    // process and would otherwise show up as an ordinary failure.
    if (job.aborted)
        report(job, jobId, "aborted");
    else if (job.timedOut)
        report(job, jobId, "failed", {}, {{natsjobs::kReason, "time limit reached"}});
    else if (exit.succeeded())
        report(job, jobId, "finished", {},
            {{natsjobs::kWall, seconds(exit.wallSeconds)}, {natsjobs::kUser, seconds(exit.userSeconds)},
                {natsjobs::kSystem, seconds(exit.systemSeconds)}});
    else
        report(job, jobId, "failed", {}, {{natsjobs::kReason, standin::describeEngineFailure(exit)}});
    // The process object is inside this call: free it from the loop.
    loop_.post([process = std::shared_ptr<standin::SpawnedEngine>(std::move(job.process))] {});
    jobs_.erase(found);
    // Freeing the slot may rejoin the queue group, and the announcement tells brokers the lower
    // busy count.
    updateQueueSubscription();
    announce();
}

void NatsWorker::report(const Job& job, const std::string& jobId, const char* event, std::string data,
    std::map<std::string, std::string> extra)
{
    NatsMessage message;
    message.subject = job.events;
    message.headers = std::move(extra);
    // The broker knows only its own key, so everything up to the last space is cut off:
    // "jl.broker.b.events 42" yields "42".
    message.headers[natsjobs::kJobKey] = jobId.substr(jobId.rfind(' ') + 1);
    message.headers[natsjobs::kWorker] = name_;
    message.headers[natsjobs::kEvent] = event;
    message.data = std::move(data);
    nats_.publish(message);
}

} // namespace worker
