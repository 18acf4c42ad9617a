#pragma once

#include "broker-codec/ClientRequests.h"
#include "jl-broker/AccountStore.h"
#include "jl-broker/WorkerBackend.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace broker {

// Where the broker's documents go: the connections of the TCP server.
class SessionOutput {
public:
    virtual ~SessionOutput() = default;
    virtual void send(int sessionId, std::string document) = 0;
    // Ends the connection of a session that misbehaves.
    virtual void close(int sessionId) = 0;
};

// The broker's protocol: one session per client connection, the users'
// logins, their jobs in one queue served by the backend, and the answers in
// the order clients rely on (INIT_USER before any JNEXT, JSUBMIT_ACK before
// the job's JASSIGNDONE, JMSG before JDONE). Every CID a session sends rises
// from 1; every required field is sent with text. The client's CIDs are not
// used to drop anything: a client numbers anew when it hears INIT_USER, and
// documents it sent before may still be on their way. A request that arrives
// twice does no harm instead (a job id already known is acknowledged again,
// not run twice).
class Broker : public WorkerBackendEvents {
public:
    static constexpr std::string_view kVersion = "1.0";
    // Failed logins after which a connection is closed.
    static constexpr int kMaxFailedLogins = 5;

    Broker(const AccountStore& accounts, WorkerBackend& backend, SessionOutput& output);

    // The address clients connected to, as WINFO reports it.
    void setListenAddress(std::string host, std::string port);
    // Where log lines go (standard error in the program).
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    void openSession(int sessionId, std::string peerAddress);
    // The connection is gone: its user's jobs are ended and forgotten.
    void closeSession(int sessionId);
    // One complete document received on the session's connection.
    void receive(int sessionId, std::string_view document);

    std::size_t queuedJobs() const { return queue_.size(); }
    std::size_t knownJobs() const { return jobs_.size(); }

    void onJobAssigned(JobKey key, std::int32_t workerId) override;
    void onJobDoing(JobKey key, std::int32_t workerId) override;
    void onJobOutput(JobKey key, std::int32_t workerId, const std::string& text) override;
    void onJobFinished(JobKey key, std::int32_t workerId, double wall, double user, double system) override;
    void onJobFailed(JobKey key, std::int32_t workerId, const std::string& reason) override;
    void onJobDropped(JobKey key, std::int32_t workerId, const std::string& reason) override;
    void onJobAborted(JobKey key, std::int32_t workerId) override;
    void onJobReturned(JobKey key) override;
    void onWorkerLost(std::int32_t workerId) override;
    void onCapacity() override;

private:
    struct Session {
        std::string peerAddress;
        std::uint32_t sentCid = 0;
        std::int32_t uid = 0;
        std::string userName;
        int failedLogins = 0;
        bool jobWanted = false;
        // Workers this user's jobs may run on; empty for any.
        std::set<std::int32_t> selected;
        std::map<std::int32_t, JobKey> jobsById;
    };

    enum class JobState { Queued, Running };

    struct Job {
        int sessionId = 0;
        std::int32_t uid = 0;
        std::int32_t jid = 0;
        std::int32_t priority = 0;
        EngineWork work;
        JobState state = JobState::Queued;
        std::int32_t workerId = 0;
        bool abortRequested = false;
        std::chrono::steady_clock::time_point started;
    };

    void handle(int sessionId, Session& session, const NewUserRequest& request);
    void handle(int sessionId, Session& session, const AskInfoRequest& request);
    void handle(int sessionId, Session& session, const WSelectRequest& request);
    void handle(int sessionId, Session& session, const JSubmitRequest& request);
    void handle(int sessionId, Session& session, const JAbortRequest& request);
    void handle(int sessionId, Session& session, const JInRequest& request);
    void logout(int sessionId, Session& session);

    // Whether a request names the session's own user; others are logged.
    bool ownUser(int sessionId, const Session& session, std::int32_t uid, std::string_view command);
    std::uint32_t nextCid(Session& session) { return ++session.sentCid; }
    void sendTo(int sessionId, std::string document);

    // Starts queued jobs on free slots, then asks clients for more work.
    void schedule();
    void offerWork();
    void endJob(JobKey key);
    Job* findJob(JobKey key);
    Session* sessionOf(const Job& job);
    void log(const std::string& line) const;

    const AccountStore& accounts_;
    WorkerBackend& backend_;
    SessionOutput& output_;
    std::function<void(const std::string&)> log_;
    std::string listenHost_ = "127.0.0.1";
    std::string listenPort_ = "0";
    std::map<int, Session> sessions_;
    std::int32_t nextUid_ = 0;
    JobKey nextKey_ = 0;
    std::map<JobKey, Job> jobs_;
    // Queued jobs by priority (lower first), then by arrival.
    std::set<std::pair<std::int32_t, JobKey>> queue_;
    // Sessions asked for work in turn.
    int lastOffered_ = 0;
    bool scheduling_ = false;
};

} // namespace broker
