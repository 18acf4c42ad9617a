#pragma once

#include "grid/BrokerAgentExtension.h"
#include "grid/BrokerAgentHost.h"
#include "grid/EventLoop.h"
#include "grid/MiddlewareEventInterface.h"
#include "grid/PosixSocket.h"

#include <chrono>
#include <memory>
#include <optional>

// The application's grid client: one per process. On top of the client
// agent it queries the workers every five seconds while logged in, tells
// the job-level search (the event listener) of free workers and of its jobs,
// shows the editor's messages, and keeps the status-bar counters.
//
// A connection that ends, by the broker, by a broken network or by the
// connect command, ends cleanly: every job the search still waits for is
// reported dropped, the lists are emptied, nothing of the old connection is
// sent on a later one, and the next connect works. With automatic
// reconnection (the command-line tool) the agent connects and logs in again
// by itself.
class EditorBrokerAgent : public tarn::client::BrokerAgentExtension,
                          public tarn::common::SocketEventsInterface {
public:
    static constexpr std::chrono::milliseconds kWorkerQueryInterval {5000};

    EditorBrokerAgent(EventLoop& loop, BrokerAgentHost& host,
        std::unique_ptr<tarn::client::JobManager> jobs = nullptr,
        std::unique_ptr<tarn::client::WorkerManager> workers = nullptr);
    ~EditorBrokerAgent() override;

    // The listener hears of free workers and of its jobs; null for none.
    void setEventListener(job_level::framework::MiddlewareEventInterface* listener) { listener_ = listener; }
    job_level::framework::MiddlewareEventInterface* eventListener() const { return listener_; }
    // Without a socket layer every connect fails at once.
    void setSocketLayerReady(bool ready) { socketFactory_.setSocketLayerReady(ready); }
    // Reconnects after a failed or lost connection, first after delay, then
    // after twice as long each time up to a minute, and logs in again with
    // the values of the last login. Off by default.
    void setAutoReconnect(std::optional<std::chrono::milliseconds> delay) { reconnectDelay_ = delay; }

    // The connect command: disconnects while a connection exists, otherwise
    // connects to the broker of "Broker.ini".
    void connectCommand();
    // Connects to one broker endpoint.
    void connectTo(const std::string& host, std::uint16_t port);
    // The disconnect step: jobs reported dropped, lists emptied, EXIT sent
    // while logged in, the connection closed.
    int disconnect() override;

    bool connected() const { return currentSocket() != nullptr; }
    // Command states: "Connect to TARN" is checked while connected; "Login
    // TARN" is enabled while connected and not logged in; the worker, job and
    // command-line windows while logged in.
    bool connectChecked() const { return connected(); }
    bool loginEnabled() const { return connected() && !loggedIn(); }
    bool gridWindowsEnabled() const { return loggedIn(); }

    void onInitConnect(const std::string& address, std::uint16_t port) override;
    void onHeartBeat() override { }
    void onConnected() override;
    void onReconnected() override { }
    void onConnectFailed() override;
    void onConnectionLost() override;
    void onUserChanged() override { }
    void onLogin(const std::string& code, const std::string& message) override;
    void onWorkerSelected(const std::string& code, const std::string& message,
        const std::vector<std::int32_t>& workerIds) override;
    void onUnknown(const std::string&) override { }

    void onJobSubmitted(std::int32_t jobId, const std::string& code, const std::string& message) override;
    void onNextJobWanted() override;
    void onJobMessage(std::int32_t jobId, std::int32_t workerId, const std::string& appName,
        const std::string& appVersion, const std::string& message) override;
    void onJobDone(std::int32_t jobId, std::int32_t workerId, const std::string& stime,
        const std::string& utime, const std::string& ktime) override;
    void onJobFailed(std::int32_t jobId, std::int32_t workerId) override;
    void onJobDropped(std::int32_t jobId, std::int32_t workerId) override;
    void onJobDoing(std::int32_t jobId, std::int32_t workerId) override;
    void onJobAssigned(std::int32_t jobId) override;
    void onJobAborted(std::int32_t jobId, std::int32_t workerId, const std::string& code,
        const std::string& message) override;

    void onSocketConnected(int errorCode) override;
    void onSocketReadable() override;
    void onSocketWritable() override;
    void onSocketClosed(int errorCode) override;

protected:
    void onEndOfStream() override;
    void onStreamOverflow() override;

private:
    enum class Ending { ConnectFailed, Lost, Closed };

    // Everything a connection leaves behind is settled; see the class comment.
    void endConnection(Ending ending);
    // The job ended without an answer: the listener undoes its dispatch.
    void reportDropped(std::int32_t jobId, std::int32_t workerId);
    // The job ended after its answer, or without one (then as a drop).
    void reportEnded(std::int32_t jobId, std::int32_t workerId);
    void updateCounters();
    void scheduleWorkerQuery();
    void scheduleReconnect();

    EventLoop& loop_;
    BrokerAgentHost& host_;
    tarn::common::PosixSocketFactory socketFactory_;
    job_level::framework::MiddlewareEventInterface* listener_ = nullptr;
    EventLoop::WatchId workerQueryTimer_ = 0;
    int redirectCount_ = 0;
    std::optional<std::chrono::milliseconds> reconnectDelay_;
    std::chrono::milliseconds nextReconnectDelay_ {0};
    EventLoop::WatchId reconnectTimer_ = 0;
    // The connection was lost while logged in: log in again once connected.
    bool loginAfterConnect_ = false;
    int lastDoing_ = -1;
    int lastTotal_ = -1;
};
