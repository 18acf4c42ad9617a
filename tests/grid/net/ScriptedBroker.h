#pragma once

#include "broker-codec/ClientRequests.h"
#include "grid/PollEventLoop.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Runs the loop until done() holds or the time is up; returns done().
bool runUntil(PollEventLoop& loop, const std::function<bool()>& done,
    std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A broker played by the test on a loopback port: it accepts one client at a
// time on the test's event loop, reads what the client sends with the
// broker's own codec, and writes whatever bytes the test gives it.
class ScriptedBroker {
public:
    explicit ScriptedBroker(PollEventLoop& loop);
    ~ScriptedBroker();
    ScriptedBroker(const ScriptedBroker&) = delete;
    ScriptedBroker& operator=(const ScriptedBroker&) = delete;

    std::uint16_t port() const { return port_; }
    bool hasClient() const { return client_ >= 0; }
    int connectionCount() const { return connections_; }

    // Every document received, in order; nothing for one the broker's
    // codec cannot read.
    const std::vector<std::optional<broker::ReceivedRequest>>& received() const { return received_; }
    std::vector<std::string> commands() const;
    // The requests of one kind, in order.
    template <typename T> std::vector<T> requests() const
    {
        std::vector<T> found;
        for (const auto& request : received_)
            if (request)
                if (const T* typed = std::get_if<T>(&request->request))
                    found.push_back(*typed);
        return found;
    }
    std::size_t count(const std::string& command) const;
    void clearReceived() { received_.clear(); }

    // The broker's next CID on this connection (from 1).
    std::uint32_t nextCid() { return ++cid_; }
    // Writes all bytes to the client, waiting while its buffer is full.
    void send(const std::string& bytes);
    // Closes the client's connection (a broker that goes away).
    void closeClient();
    // While paused, nothing is read: the client's writes pile up.
    void setReading(bool reading);

private:
    void accept();
    void readClient();
    void watchClient();

    PollEventLoop& loop_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    EventLoop::WatchId listenWatch_ = 0;
    int client_ = -1;
    EventLoop::WatchId clientWatch_ = 0;
    bool reading_ = true;
    int connections_ = 0;
    std::uint32_t cid_ = 0;
    std::string buffer_;
    std::vector<std::optional<broker::ReceivedRequest>> received_;
};
