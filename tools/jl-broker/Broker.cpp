/*
 * Runs the client protocol: it reads each session's documents, dispatches them by type to the
 * handle overloads, keeps the jobs in jobs_ under rising keys, and keeps the waiting ones in a
 * priority queue. schedule moves queued jobs onto free backend slots, and offerWork then sends
 * JNEXT round robin to logged-in sessions while spare capacity remains. The backend reports
 * progress through the onJob events; each one forwards a document to the job's session and, when
 * the job ends, erases it and schedules again. A job belongs to a session id plus user id, and
 * sessionOf finds nothing once that session has closed or logged in anew, so such jobs are
 * reported to nobody.
 */
#include "jl-broker/Broker.h"

#include "broker-codec/BrokerReplies.h"

#include <charconv>
#include <variant>

namespace broker {

namespace {

// Jobs queued beyond the free slots, so a slot that frees finds its next
// job waiting instead of waiting for a round trip to a client.
constexpr int kLookahead = 1;
// Jobs one session may keep queued; more are refused.
constexpr std::size_t kMaxQueuedPerSession = 100000;

// Fixed notation with three decimals: for example 1.5 becomes "1.500", as JDONE sends its times.
std::string seconds(double value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    return std::string(text, result.ptr);
}

// A missing or empty value, trailing text, zero, a negative number or NaN all give 0; for example
// "2.5" gives 2.5 and "2s" gives 0.
double parseSeconds(const std::optional<std::string>& text)
{
    double value = 0;
    if (!text || text->empty())
        return 0;
    auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    if (result.ec != std::errc() || result.ptr != text->data() + text->size() || !(value > 0))
        return 0;
    return value;
}

// Every element must hold, and names not listed here match any worker. CORE_NUM "4" matches a
// worker with 4 or more slots, and a count that does not parse fails. OS matches a substring, and
// VM ignores the worker, passing for any value except "0".
bool filterMatches(const FilterRequest& filter, const WorkerState& worker)
{
    for (const auto& [name, value] : filter.elements) {
        auto atLeast = [&](std::int32_t have) {
            std::int32_t want = 0;
            auto result = std::from_chars(value.data(), value.data() + value.size(), want);
            return result.ec == std::errc() && have >= want;
        };
        bool ok = true;
        if (name == "IP")
            ok = worker.address == value;
        else if (name == "VM")
            ok = value != "0";
        else if (name == "OS")
            ok = worker.os.find(value) != std::string::npos;
        else if (name == "HOSTNAME")
            ok = worker.hostName == value;
        else if (name == "ORG")
            ok = worker.organization == value;
        else if (name == "CORE_NUM")
            ok = atLeast(worker.slots);
        else if (name == "CORE_AVAILABLE")
            ok = atLeast(worker.slots - worker.busy);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

Broker::Broker(const AccountStore& accounts, WorkerBackend& backend, SessionOutput& output)
    : accounts_(accounts)
    , backend_(backend)
    , output_(output)
{
    // From here on, the backend's job and worker events arrive at this object.
    backend_.setEvents(*this);
}

void Broker::setListenAddress(std::string host, std::string port)
{
    listenHost_ = std::move(host);
    listenPort_ = std::move(port);
}

void Broker::log(const std::string& line) const
{
    if (log_)
        log_(line);
}

void Broker::openSession(int sessionId, std::string peerAddress)
{
    // Creates the session on first sight; a reused id keeps its entry and only gets the new
    // address.
    Session& session = sessions_[sessionId];
    session.peerAddress = std::move(peerAddress);
    log("session " + std::to_string(sessionId) + " connected from " + session.peerAddress);
}

void Broker::closeSession(int sessionId)
{
    auto found = sessions_.find(sessionId);
    if (found == sessions_.end())
        return;
    // Logout comes before erase so the session's jobs are dequeued or aborted; offerWork then runs
    // because removed jobs may leave spare capacity.
    logout(sessionId, found->second);
    sessions_.erase(found);
    log("session " + std::to_string(sessionId) + " closed");
    offerWork();
}

void Broker::logout(int sessionId, Session& session)
{
    // Nobody will hear of these jobs any more: queued ones are forgotten,
    // running ones are ended without a report.
    std::map<std::int32_t, JobKey> jobs;
    // The loop walks a local map, and the session is left with no job ids.
    jobs.swap(session.jobsById);
    for (const auto& [jid, key] : jobs) {
        Job* job = findJob(key);
        if (!job)
            continue;
        // Session id 0 makes sessionOf fail for this job, so later backend events for it send
        // nothing, and endJob just erases it.
        job->sessionId = 0;
        if (job->state == JobState::Queued) {
            queue_.erase({job->priority, key});
            jobs_.erase(key);
        } else if (!job->abortRequested) {
            job->abortRequested = true;
            backend_.abort(key);
        }
    }
    if (session.uid != 0)
        log("session " + std::to_string(sessionId) + ": user " + session.userName + " logged out");
    session.uid = 0;
    session.userName.clear();
    session.jobWanted = false;
    session.selected.clear();
}

void Broker::sendTo(int sessionId, std::string document)
{
    output_.send(sessionId, std::move(document));
}

void Broker::receive(int sessionId, std::string_view document)
{
    auto found = sessions_.find(sessionId);
    if (found == sessions_.end())
        return;
    Session& session = found->second;
    std::optional<ReceivedRequest> request = readClientRequest(document);
    if (!request) {
        log("session " + std::to_string(sessionId) + ": unreadable document ignored");
        return;
    }
    std::visit(
        [&](const auto& message) {
            using Message = std::decay_t<decltype(message)>;
            // NewConnect needs no answer; Exit logs the user out but keeps the connection and
            // session.
            if constexpr (std::is_same_v<Message, NewConnectRequest>) {
            } else if constexpr (std::is_same_v<Message, ExitRequest>) {
                logout(sessionId, session);
                offerWork();
            } else {
                handle(sessionId, session, message);
            }
        },
        request->request);
}

bool Broker::ownUser(int sessionId, const Session& session, std::int32_t uid, std::string_view command)
{
    // A logged-out session has uid 0, so it never matches, even for a request carrying uid 0.
    if (session.uid != 0 && uid == session.uid)
        return true;
    log("session " + std::to_string(sessionId) + ": " + std::string(command) + " for user id "
        + std::to_string(uid) + " ignored ("
        + (session.uid ? "logged in as " + std::to_string(session.uid) : std::string("not logged in")) + ")");
    return false;
}

void Broker::handle(int sessionId, Session& session, const NewUserRequest& request)
{
    // Wrong credentials answer "002"; right credentials while another name is logged in on this
    // session answer "003". The same name again keeps its uid.
    bool verified = AccountStore::validName(request.name) && accounts_.verify(request.name, request.password);
    bool sameUser = session.uid == 0 || session.userName == request.name;
    if (!verified || !sameUser) {
        ++session.failedLogins;
        log("session " + std::to_string(sessionId) + ": login refused");
        sendTo(sessionId,
            writeRejectUser(nextCid(session), kVersion, verified ? "003" : "002",
                verified ? "Already logged in as another user." : "Wrong user name or password."));
        // The count resets only on a successful login, so five failures in a row close the
        // connection.
        if (session.failedLogins >= kMaxFailedLogins) {
            log("session " + std::to_string(sessionId) + ": too many failed logins, closing");
            output_.close(sessionId);
        }
        return;
    }
    if (session.uid == 0) {
        // Each login gets a new uid, so one user on two sessions has two uids and sees only its
        // own jobs.
        session.uid = ++nextUid_;
        session.userName = request.name;
    }
    session.failedLogins = 0;
    log("session " + std::to_string(sessionId) + ": user " + session.userName + " logged in as "
        + std::to_string(session.uid));
    sendTo(sessionId,
        writeInitUser(nextCid(session), session.uid, kVersion, kSuccessCode, "Authorization success."));
    offerWork();
}

void Broker::handle(int sessionId, Session& session, const AskInfoRequest& request)
{
    if (!ownUser(sessionId, session, request.uid, "ASK_INFO"))
        return;
    // One WINFO goes out per worker that passes both filters, so nothing is sent when none does.
    for (const WorkerState& worker : backend_.workers()) {
        if (request.workerIds
            && std::find(request.workerIds->begin(), request.workerIds->end(), worker.workerId)
                == request.workerIds->end())
            continue;
        if (request.organization && *request.organization != worker.organization)
            continue;
        WorkerRecord record;
        record.workerId = worker.workerId;
        record.internalIp = worker.address;
        record.externalIp = worker.address;
        record.brokerIp = listenHost_;
        record.brokerPort = listenPort_;
        record.os = worker.os;
        record.hostName = worker.hostName;
        record.organization = worker.organization;
        record.coreNumber = worker.slots;
        record.coreAvailable = worker.slots - worker.busy;
        record.coreUsed = worker.busy;
        record.cpuSpeed = worker.cpuSpeed;
        record.cpuUsage = worker.cpuUsage;
        record.ramSize = worker.ramSize;
        record.ramUsage = worker.ramUsage;
        record.intOps = "0";
        record.floatOps = "0";
        record.description = worker.description;
        auto now = std::chrono::steady_clock::now();
        // Only jobs whose owning session is still logged in as the same user are listed; time
        // counts seconds since the job started, which onJobDoing resets.
        for (JobKey key : worker.jobs) {
            const Job* job = findJob(key);
            const Session* owner = job ? sessionOf(*job) : nullptr;
            if (!job || !owner)
                continue;
            WorkerJobRecord entry;
            entry.userId = job->uid;
            entry.userIp = owner->peerAddress;
            entry.userName = owner->userName;
            entry.time = std::to_string(
                std::chrono::duration_cast<std::chrono::seconds>(now - job->started).count());
            entry.priority = job->priority;
            entry.appName = job->work.appName;
            record.jobs.push_back(std::move(entry));
        }
        sendTo(sessionId, writeWInfo(nextCid(session), session.uid, record));
    }
}

void Broker::handle(int sessionId, Session& session, const WSelectRequest& request)
{
    if (!ownUser(sessionId, session, request.uid, "WSELECT"))
        return;
    std::vector<WorkerState> workers = backend_.workers();
    std::vector<std::int32_t> chosen;
    bool clear = false;
    // A list of ids takes priority over filters. An empty list or {0} clears the selection, and
    // ids with no present worker are dropped: for example {3, 9} with only worker 3 present
    // selects {3}.
    if (request.workerIds) {
        clear = request.workerIds->empty() || *request.workerIds == std::vector<std::int32_t> {0};
        for (const WorkerState& worker : workers)
            if (std::find(request.workerIds->begin(), request.workerIds->end(), worker.workerId)
                != request.workerIds->end())
                chosen.push_back(worker.workerId);
    } else {
        // Within a filter all elements must match, while across filters any one match selects the
        // worker.
        for (const WorkerState& worker : workers)
            for (const FilterRequest& filter : request.filters)
                if (filterMatches(filter, worker)) {
                    chosen.push_back(worker.workerId);
                    break;
                }
    }
    if (clear) {
        session.selected.clear();
        sendTo(sessionId,
            writeWSelectAck(
                nextCid(session), session.uid, "002", "Selection cleared: jobs run on any worker.", {}));
    } else if (chosen.empty()) {
        sendTo(sessionId,
            writeWSelectAck(
                nextCid(session), session.uid, "003", "No such worker: the selection is unchanged.", {}));
        return;
    } else {
        session.selected = std::set<std::int32_t>(chosen.begin(), chosen.end());
        sendTo(sessionId,
            writeWSelectAck(nextCid(session), session.uid, kSuccessCode, "Workers selected.", chosen));
    }
    // The new selection may let queued jobs start on other workers; an unchanged selection returns
    // above without scheduling.
    schedule();
}

void Broker::handle(int sessionId, Session& session, const JSubmitRequest& request)
{
    if (!ownUser(sessionId, session, request.uid, "JSUBMIT"))
        return;
    // The submit answers this session's JNEXT, so it may be asked again; refuse calls offerWork
    // for that reason.
    session.jobWanted = false;
    auto refuse = [&](std::string_view code, std::string_view message) {
        sendTo(sessionId, writeJSubmitAck(nextCid(session), session.uid, request.jid, code, message));
        offerWork();
    };
    // A job id already known is acknowledged as success again instead of queued twice. The limit
    // counts both queued and running jobs.
    if (session.jobsById.count(request.jid))
        return refuse(kSuccessCode, "Job already submitted.");
    if (request.argument.empty())
        return refuse("002", "The job has no argument.");
    if (session.jobsById.size() >= kMaxQueuedPerSession)
        return refuse("003", "Too many jobs.");

    // Keys start at 1 and rise, so among equal priorities the queue order is arrival order.
    JobKey key = ++nextKey_;
    Job& job = jobs_[key];
    job.sessionId = sessionId;
    job.uid = session.uid;
    job.jid = request.jid;
    job.priority = request.priority;
    job.work.appName = request.appName;
    job.work.appVersion = request.appVersion;
    job.work.argument = request.argument;
    job.work.maxSeconds = parseSeconds(request.maxTime);
    session.jobsById[request.jid] = key;
    queue_.insert({job.priority, key});
    sendTo(sessionId,
        writeJSubmitAck(nextCid(session), session.uid, request.jid, kSuccessCode, "Job submitted."));
    schedule();
}

void Broker::handle(int sessionId, Session& session, const JAbortRequest& request)
{
    if (!ownUser(sessionId, session, request.uid, "JABORT"))
        return;
    auto found = session.jobsById.find(request.jid);
    Job* job = found == session.jobsById.end() ? nullptr : findJob(found->second);
    if (!job) {
        sendTo(
            sessionId, writeJAbortAck(nextCid(session), session.uid, request.jid, 0, "002", "No such job."));
        return;
    }
    JobKey key = found->second;
    // A queued job ends at once. A running one only gets the backend abort, and its
    // acknowledgement comes later from onJobAborted or onJobDropped; repeated aborts add nothing.
    if (job->state == JobState::Queued) {
        sendTo(sessionId,
            writeJAbortAck(nextCid(session), session.uid, request.jid, 0, kSuccessCode, "Job aborted."));
        // The queue entry is erased before endJob, because endJob destroys the Job whose priority
        // is read here.
        queue_.erase({job->priority, key});
        endJob(key);
        offerWork();
        return;
    }
    if (job->abortRequested)
        return;
    job->abortRequested = true;
    backend_.abort(key);
}

void Broker::handle(int sessionId, Session& session, const JInRequest& request)
{
    if (!ownUser(sessionId, session, request.uid, "JIN"))
        return;
    auto found = session.jobsById.find(request.jid);
    Job* job = found == session.jobsById.end() ? nullptr : findJob(found->second);
    // Input goes only to a running job with no pending abort; anything else is logged and dropped.
    if (!job || job->state != JobState::Running || job->abortRequested) {
        log("session " + std::to_string(sessionId) + ": input for job " + std::to_string(request.jid)
            + ", which is not running, ignored");
        return;
    }
    backend_.sendInput(found->second, request.message);
}

Broker::Job* Broker::findJob(JobKey key)
{
    auto found = jobs_.find(key);
    return found == jobs_.end() ? nullptr : &found->second;
}

Broker::Session* Broker::sessionOf(const Job& job)
{
    auto found = sessions_.find(job.sessionId);
    // The uid check keeps a session that has since logged in as another user from receiving the
    // old jobs' reports.
    if (found == sessions_.end() || found->second.uid != job.uid)
        return nullptr;
    return &found->second;
}

void Broker::endJob(JobKey key)
{
    auto found = jobs_.find(key);
    if (found == jobs_.end())
        return;
    // The job id leaves the session's map only while that session still owns the job.
    if (Session* session = sessionOf(found->second))
        session->jobsById.erase(found->second.jid);
    jobs_.erase(found);
}

void Broker::schedule()
{
    // backend_.start may raise events that call schedule; the guard makes those nested calls
    // return so the outer loop keeps one consistent walk of the queue.
    if (scheduling_)
        return;
    scheduling_ = true;
    for (auto entry = queue_.begin(); entry != queue_.end() && backend_.freeSlots({}) > 0;) {
        JobKey key = entry->second;
        Job* job = findJob(key);
        Session* session = job ? sessionOf(*job) : nullptr;
        // Jobs whose session is gone are discarded here instead of started.
        if (!session) {
            entry = queue_.erase(entry);
            jobs_.erase(key);
            continue;
        }
        // A job whose selected workers are full is skipped, so lower-priority jobs for other
        // workers can still start.
        if (backend_.freeSlots(session->selected) <= 0) {
            ++entry;
            continue;
        }
        entry = queue_.erase(entry);
        job->started = std::chrono::steady_clock::now();
        // When start fails, the job goes back into the queue and scheduling stops until the next
        // event.
        if (!backend_.start(key, job->work, session->selected)) {
            queue_.insert({job->priority, key});
            break;
        }
        // Starting may have reported and ended jobs: look the queue up anew.
        entry = queue_.begin();
    }
    scheduling_ = false;
    offerWork();
}

void Broker::offerWork()
{
    // Spare is the free slots plus lookahead, minus queued jobs and sessions already asked. For
    // example 4 free + 1 − 2 queued − 1 asked = 2, so two more sessions get JNEXT.
    int spare = backend_.freeSlots({}) + kLookahead - static_cast<int>(queue_.size());
    for (const auto& [id, session] : sessions_)
        if (session.jobWanted)
            --spare;
    if (spare <= 0 || sessions_.empty())
        return;
    // Round robin: start after the session asked last.
    std::vector<int> order;
    for (auto it = sessions_.upper_bound(lastOffered_); it != sessions_.end(); ++it)
        order.push_back(it->first);
    for (auto it = sessions_.begin(); it != sessions_.end() && it->first <= lastOffered_; ++it)
        order.push_back(it->first);
    for (int id : order) {
        if (spare <= 0)
            break;
        Session& session = sessions_[id];
        // Each session has at most one JNEXT open, and logged-out sessions are never asked.
        if (session.uid == 0 || session.jobWanted)
            continue;
        session.jobWanted = true;
        --spare;
        lastOffered_ = id;
        sendTo(id, writeJNext(nextCid(session), session.uid));
    }
}

void Broker::onJobAssigned(JobKey key, std::int32_t workerId)
{
    Job* job = findJob(key);
    if (!job)
        return;
    // Running makes a later abort go to the backend instead of just dequeuing the job.
    job->state = JobState::Running;
    job->workerId = workerId;
    if (Session* session = sessionOf(*job))
        sendTo(job->sessionId, writeJAssignDone(nextCid(*session), job->uid, job->jid));
}

void Broker::onJobDoing(JobKey key, std::int32_t workerId)
{
    Job* job = findJob(key);
    if (!job)
        return;
    // Restarts the clock at the moment the worker begins, so WINFO reports time actually spent
    // running.
    job->started = std::chrono::steady_clock::now();
    if (Session* session = sessionOf(*job))
        sendTo(job->sessionId, writeJDoing(nextCid(*session), job->uid, job->jid, workerId));
}

void Broker::onJobOutput(JobKey key, std::int32_t workerId, const std::string& text)
{
    Job* job = findJob(key);
    // Output is withheld once an abort is pending.
    if (!job || job->abortRequested)
        return;
    if (Session* session = sessionOf(*job))
        sendTo(job->sessionId,
            writeJMsg(nextCid(*session), job->uid, job->jid, workerId, text, job->work.appName,
                job->work.appVersion));
}

void Broker::onJobFinished(JobKey key, std::int32_t workerId, double wall, double user, double system)
{
    Job* job = findJob(key);
    if (!job)
        return;
    if (Session* session = sessionOf(*job))
        sendTo(job->sessionId,
            writeJDone(nextCid(*session), job->uid, job->jid, workerId, seconds(wall), seconds(user),
                seconds(system)));
    // The job is erased before schedule so the freed slot can take the next queued job.
    endJob(key);
    schedule();
}

void Broker::onJobFailed(JobKey key, std::int32_t workerId, const std::string& reason)
{
    Job* job = findJob(key);
    if (!job)
        return;
    log("job " + std::to_string(job->jid) + " of user " + std::to_string(job->uid) + " failed: " + reason);
    if (Session* session = sessionOf(*job))
        sendTo(job->sessionId, writeJFail(nextCid(*session), job->uid, job->jid, workerId, "002", reason));
    endJob(key);
    schedule();
}

void Broker::onJobDropped(JobKey key, std::int32_t workerId, const std::string& reason)
{
    Job* job = findJob(key);
    if (!job)
        return;
    log("job " + std::to_string(job->jid) + " of user " + std::to_string(job->uid) + " dropped: " + reason);
    if (Session* session = sessionOf(*job)) {
        // The client asked for the abort, so the drop is answered as its acknowledgement.
        if (job->abortRequested)
            sendTo(job->sessionId,
                writeJAbortAck(
                    nextCid(*session), job->uid, job->jid, workerId, kSuccessCode, "Job aborted."));
        else
            sendTo(
                job->sessionId, writeJDrop(nextCid(*session), job->uid, job->jid, workerId, "003", reason));
    }
    endJob(key);
    schedule();
}

void Broker::onJobAborted(JobKey key, std::int32_t workerId)
{
    Job* job = findJob(key);
    if (!job)
        return;
    if (Session* session = sessionOf(*job))
        sendTo(job->sessionId,
            writeJAbortAck(nextCid(*session), job->uid, job->jid, workerId, kSuccessCode, "Job aborted."));
    endJob(key);
    schedule();
}

void Broker::onJobReturned(JobKey key)
{
    Job* job = findJob(key);
    if (!job)
        return;
    // A job with a pending abort, or with no owner left, is treated as aborted, with worker 0.
    if (job->abortRequested || !sessionOf(*job)) {
        onJobAborted(key, 0);
        return;
    }
    job->state = JobState::Queued;
    // It is requeued under its old priority and key, so it keeps its place among jobs of equal
    // priority.
    queue_.insert({job->priority, key});
    schedule();
}

void Broker::onWorkerLost(std::int32_t workerId)
{
    log("worker " + std::to_string(workerId) + " lost");
    // Every logged-in session hears of the loss; jobs on that worker are not touched here.
    for (auto& [id, session] : sessions_)
        if (session.uid != 0)
            sendTo(id, writeWLost(nextCid(session), session.uid, workerId));
}

void Broker::onCapacity()
{
    // New capacity may let queued jobs start and more work be asked for.
    schedule();
}

} // namespace broker
