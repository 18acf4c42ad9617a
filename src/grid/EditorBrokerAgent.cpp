/*
 * Ties the client agent to an event loop, a POSIX socket factory, the host window and the
 * job-level listener. Socket events arrive through the SocketEventsInterface methods. A failed
 * connect, a closed socket, end of stream and overflow all meet in endConnection(), which empties
 * the lists, reports every unsettled job and may arm the reconnect timer. Two timers run on the
 * loop: the worker query every kWorkerQueryInterval and the backed-off reconnect. Both are
 * cancelled in the destructor because their callbacks capture this. Broker answers pass to the
 * base handlers first, then to the counters and the listener.
 */
#include "grid/EditorBrokerAgent.h"

#include "base/DebugConsole.h"
#include "config/BrokerIni.h"
#include "config/IniSettings.h"
#include "grid/CommandBuilders.h"
#include "grid/GridLog.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace tarn::client;

namespace {

constexpr const char* kSuccessCode = "001";
constexpr std::chrono::milliseconds kLongestReconnectDelay {60000};

std::string endpointText(const std::string& host, std::uint16_t port)
{
    // "broker" and 7000 give "broker:7000".
    return host + ":" + std::to_string(port);
}

} // namespace

EditorBrokerAgent::EditorBrokerAgent(EventLoop& loop, BrokerAgentHost& host, std::unique_ptr<JobManager> jobs,
    std::unique_ptr<WorkerManager> workers)
    : BrokerAgentExtension(std::move(jobs), std::move(workers))
    , loop_(loop)
    , host_(host)
    , socketFactory_(loop, *this)
{
    // Set before anything can connect, since connect() dereferences the factory.
    setSocketFactory(&socketFactory_);
    scheduleWorkerQuery();
}

EditorBrokerAgent::~EditorBrokerAgent()
{
    loop_.cancel(workerQueryTimer_);
    loop_.cancel(reconnectTimer_);
    // The factory goes before the endpoint that would give the socket back.
    dropSocket();
}

void EditorBrokerAgent::scheduleWorkerQuery()
{
    // The timer re-arms itself on each firing, so it keeps running while logged out; only
    // askInfo() waits for a login.
    workerQueryTimer_ = loop_.startTimer(kWorkerQueryInterval, [this] {
        if (loggedIn())
            askInfo();
        scheduleWorkerQuery();
    });
}

void EditorBrokerAgent::connectCommand()
{
    if (connected()) {
        disconnect();
        return;
    }
    const BrokerIni& settings = brokerIni();
    if (settings.ip.empty() || settings.port <= 0 || settings.port > 65535) {
        debugConsole() << "Broker.ini is crashed."
                       << "\r\n";
        return;
    }
    // With this one endpoint the shuffle keeps it, and (index + 1) % 1 always gives 0.
    endpoints() = {{settings.ip, static_cast<std::uint16_t>(settings.port)}};
    std::shuffle(endpoints().begin(), endpoints().end(), std::mt19937(std::random_device()()));
    roundRobinIndex() = (roundRobinIndex() + 1) % static_cast<int>(endpoints().size());
    const Endpoint& endpoint = endpoints()[static_cast<std::size_t>(roundRobinIndex())];
    connectTo(endpoint.host, endpoint.port);
}

void EditorBrokerAgent::connectTo(const std::string& host, std::uint16_t port)
{
    // The id is zeroed so that scheduleReconnect() can arm a new timer after this attempt.
    loop_.cancel(std::exchange(reconnectTimer_, 0));
    tarn::common::gridLogWrite(3, "event", "connect to " + endpointText(host, port));
    int started = connect(host, port);
    host_.connectionStateChanged();
    // connect() returns -1 when the attempt failed at once, and the attempt is then settled as a
    // failed connect, which may schedule a retry. The host heard of the new socket first.
    if (started != 0)
        endConnection(Ending::ConnectFailed);
}

int EditorBrokerAgent::disconnect()
{
    loop_.cancel(std::exchange(reconnectTimer_, 0));
    // A deliberate disconnect cancels any pending re-login and restarts the back-off; it never
    // schedules a reconnect.
    loginAfterConnect_ = false;
    nextReconnectDelay_ = std::chrono::milliseconds(0);
    // Jobs still followed are noted before the connection is torn down; answered ones are reported
    // done and the rest dropped, with worker 0.
    std::vector<std::pair<std::int32_t, bool>> unsettled;
    for (const auto& [jobId, job] : jobManager().jobs())
        if (!job.aborted && !job.ended)
            unsettled.emplace_back(jobId, job.answered);
    int result = BrokerAgentExtension::disconnect();
    // Whatever could not be written by now belonged to this connection.
    forgetConnection();
    dropSocket();
    updateCounters();
    host_.connectionStateChanged();
    for (const auto& [jobId, answered] : unsettled)
        if (listener_)
            answered ? listener_->onJobDone(jobId, 0) : listener_->onJobDropped(jobId, 0);
    return result;
}

void EditorBrokerAgent::endConnection(Ending ending)
{
    tarn::common::gridLogWrite(2, "event",
        ending == Ending::ConnectFailed ? "connection to " + endpointText(address(), port()) + " failed"
                                        : "connection to " + endpointText(address(), port()) + " ended");
    std::vector<std::pair<std::int32_t, bool>> unsettled;
    for (const auto& [jobId, job] : jobManager().jobs())
        if (!job.aborted && !job.ended)
            unsettled.emplace_back(jobId, job.answered);
    workerManager().clear();
    jobManager().clear();
    setNextJobWanted(false);
    // Kept when already set, so a failed reconnect does not lose a pending re-login; loggedIn() is
    // read before forgetUser().
    loginAfterConnect_ = loginAfterConnect_ || loggedIn();
    forgetUser();
    forgetConnection();
    dropSocket();
    updateCounters();
    // Lost and Closed differ only in the log line.
    if (ending == Ending::ConnectFailed)
        onConnectFailed();
    else
        onConnectionLost();
    host_.connectionStateChanged();
    // Last, so that whatever the listener submits meets a settled agent.
    for (const auto& [jobId, answered] : unsettled)
        if (listener_)
            answered ? listener_->onJobDone(jobId, 0) : listener_->onJobDropped(jobId, 0);
    scheduleReconnect();
}

void EditorBrokerAgent::scheduleReconnect()
{
    if (!reconnectDelay_ || reconnectTimer_)
        return;
    // Example with a 1 s delay: 1 s, 2 s, 4 s and so on, up to 60 s. A delay above a minute, say
    // 90 s, is used every time, since the cap is then the delay itself.
    nextReconnectDelay_ = nextReconnectDelay_.count() == 0
        ? *reconnectDelay_
        : std::min(nextReconnectDelay_ * 2, std::max(kLongestReconnectDelay, *reconnectDelay_));
    reconnectTimer_ = loop_.startTimer(nextReconnectDelay_, [this] {
        // Cleared first so that connectTo() does not cancel the timer that is running, and so that
        // a failed attempt can arm the next one.
        reconnectTimer_ = 0;
        if (!connected())
            connectTo(address(), port());
    });
}

void EditorBrokerAgent::onInitConnect(const std::string& address, std::uint16_t port)
{
    // Only the first INIT_CONNECT in the agent's life is followed; nothing in this file resets the
    // count.
    if (redirectCount_ > 0) {
        tarn::common::gridLogWrite(
            2, "event", "INIT_CONNECT to " + endpointText(address, port) + " ignored: redirected before.");
        return;
    }
    ++redirectCount_;
    tarn::common::gridLogWrite(2, "event",
        "INIT_CONNECT: the broker at " + endpointText(this->address(), this->port()) + " redirects to "
            + endpointText(address, port) + ".");
    debugConsole() << "The broker redirects to " << endpointText(address, port) << "\r\n";
    // Nothing of the old connection goes on on the new one.
    forgetConnection();
    connectTo(address, port);
}

void EditorBrokerAgent::onConnected()
{
    resetConnectionState();
    post(tarn::common::buildNewConnect(factory()));
    nextReconnectDelay_ = std::chrono::milliseconds(0);
    // The flag is consumed only when automatic reconnection is on; otherwise it stays for a later
    // connect. NEW_CONNECT is already posted before the login.
    if (reconnectDelay_ && std::exchange(loginAfterConnect_, false) && hasLoginValues() && !loggedIn()) {
        std::string name = userName(), secret = password(), text = description();
        BrokerAgent::login(name, secret, text);
    }
    host_.connectionStateChanged();
}

void EditorBrokerAgent::onConnectFailed()
{
    host_.repaintMainWindow();
}

void EditorBrokerAgent::onConnectionLost()
{
    host_.repaintMainWindow();
}

void EditorBrokerAgent::onLogin(const std::string& code, const std::string& message)
{
    // Any code other than "001" is shown as a failure; workers are asked for either way.
    if (code != kSuccessCode)
        host_.showMessage("Logging fails", "Loggin fails. ErrorCode: " + code + ", Message: " + message);
    askInfo();
    host_.connectionStateChanged();
}

void EditorBrokerAgent::onWorkerSelected(
    const std::string& code, const std::string& message, const std::vector<std::int32_t>& workerIds)
{
    BrokerAgentExtension::onWorkerSelected(code, message, workerIds);
    host_.showMessage("Worker Selection Result", "ErrorCode: " + code + ", Message: " + message);
    debugConsole() << "ErrorCode: " << code << ", Message: " << message << "Worker Selection Result"
                   << "\r\n";
}

void EditorBrokerAgent::onJobSubmitted(
    std::int32_t jobId, const std::string& code, const std::string& message)
{
    const JobEntry* job = jobManager().find(jobId);
    // Read before the base handler runs, so the decision uses the job's state from before this
    // answer.
    bool follow = job && !job->aborted && !job->ended;
    BrokerAgentExtension::onJobSubmitted(jobId, code, message);
    updateCounters();
    // A refused job will never run: the search hears of it as of a drop.
    if (code != kSuccessCode && follow && listener_)
        listener_->onJobDropped(jobId, 0);
}

void EditorBrokerAgent::onNextJobWanted()
{
    BrokerAgentExtension::onNextJobWanted();
    if (listener_)
        listener_->onAvailableWorker();
}

void EditorBrokerAgent::onJobMessage(std::int32_t jobId, std::int32_t workerId, const std::string& appName,
    const std::string& appVersion, const std::string& message)
{
    BrokerAgentExtension::onJobMessage(jobId, workerId, appName, appVersion, message);
    JobEntry* job = jobManager().find(jobId);
    if (!job)
        return;
    if (!job->aborted && !job->ended) {
        // Marks the job answered so that its end is reported as done rather than dropped. The host
        // sees messages of aborted or ended jobs too.
        job->answered = true;
        if (listener_)
            listener_->onMessage(jobId, message);
    }
    host_.jobMessage(jobId, message);
}

void EditorBrokerAgent::reportEnded(std::int32_t jobId, std::int32_t workerId)
{
    JobEntry* job = jobManager().find(jobId);
    if (!job || job->aborted || job->ended)
        return;
    // Set first so that each job is reported at most once; aborted jobs are never reported here.
    job->ended = true;
    if (!listener_)
        return;
    if (job->answered)
        listener_->onJobDone(jobId, workerId);
    else
        listener_->onJobDropped(jobId, workerId);
}

void EditorBrokerAgent::onJobDone(std::int32_t jobId, std::int32_t workerId, const std::string& stime,
    const std::string& utime, const std::string& ktime)
{
    BrokerAgentExtension::onJobDone(jobId, workerId, stime, utime, ktime);
    // Counters are refreshed before the listener hears of the end.
    updateCounters();
    reportEnded(jobId, workerId);
}

void EditorBrokerAgent::onJobFailed(std::int32_t jobId, std::int32_t workerId)
{
    BrokerAgentExtension::onJobFailed(jobId, workerId);
    updateCounters();
    reportEnded(jobId, workerId);
}

void EditorBrokerAgent::onJobDropped(std::int32_t jobId, std::int32_t workerId)
{
    BrokerAgentExtension::onJobDropped(jobId, workerId);
    updateCounters();
    reportEnded(jobId, workerId);
}

void EditorBrokerAgent::onJobDoing(std::int32_t jobId, std::int32_t workerId)
{
    BrokerAgentExtension::onJobDoing(jobId, workerId);
    updateCounters();
}

void EditorBrokerAgent::onJobAssigned(std::int32_t jobId)
{
    BrokerAgentExtension::onJobAssigned(jobId);
    const JobEntry* job = jobManager().find(jobId);
    if (job && !job->aborted && !job->ended && listener_)
        listener_->onJobAssignDone(jobId);
    updateCounters();
}

void EditorBrokerAgent::onJobAborted(
    std::int32_t jobId, std::int32_t workerId, const std::string& code, const std::string& message)
{
    BrokerAgentExtension::onJobAborted(jobId, workerId, code, message);
    updateCounters();
}

void EditorBrokerAgent::updateCounters()
{
    int doing = jobManager().doingCount();
    int total = jobManager().totalCount();
    // The host is told only of changes; the starting values of -1 make the first call always
    // report.
    if (doing == lastDoing_ && total == lastTotal_)
        return;
    lastDoing_ = doing;
    lastTotal_ = total;
    host_.setJobCounters(doing, total);
}

void EditorBrokerAgent::onSocketConnected(int errorCode)
{
    tarn::common::gridLogWrite(
        3, "event", std::string("connect ") + (errorCode == 0 ? "sucess" : "fail") + " event");
    // An errorCode of 0 means the connect succeeded.
    if (errorCode == 0)
        onConnected();
    else
        endConnection(Ending::ConnectFailed);
}

void EditorBrokerAgent::onSocketReadable()
{
    readEvent();
}

void EditorBrokerAgent::onSocketWritable()
{
    flush();
}

void EditorBrokerAgent::onSocketClosed(int)
{
    // The error code is not used; the connection is settled as closed.
    endConnection(Ending::Closed);
}

void EditorBrokerAgent::onEndOfStream()
{
    endConnection(Ending::Lost);
}

void EditorBrokerAgent::onStreamOverflow()
{
    endConnection(Ending::Lost);
}
