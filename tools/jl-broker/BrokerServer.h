#pragma once

#include "engine-runner/PollLoop.h"
#include "jl-broker/Broker.h"

#include <cstdint>
#include <map>
#include <string>

namespace broker {

// The broker's TCP side: listens, accepts clients, frames their documents
// (each ends with "</ROOT>") and writes the broker's answers without ever
// blocking on a slow client.
class BrokerServer : public SessionOutput {
public:
    // Bytes a client may leave unread, and bytes it may send without
    // finishing a document, before its connection is closed.
    static constexpr std::size_t kMaxUnsent = 64u << 20;
    static constexpr std::size_t kMaxDocument = 16u << 20;

    explicit BrokerServer(standin::PollLoop& loop);
    ~BrokerServer() override;

    void setBroker(Broker& broker) { broker_ = &broker; }
    // Listens on host and port (0 for any free port); false with a message.
    bool listen(const std::string& host, const std::string& port, std::string& error);
    std::uint16_t port() const { return port_; }

    void send(int sessionId, std::string document) override;
    void close(int sessionId) override;

private:
    struct Connection {
        int fd = -1;
        std::string received;
        std::size_t scanned = 0;
        std::string unsent;
    };

    void accept();
    void onReady(int sessionId, short revents);
    void readFrom(int sessionId);
    void flush(int sessionId);

    standin::PollLoop& loop_;
    Broker* broker_ = nullptr;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    int nextSessionId_ = 0;
    std::map<int, Connection> connections_;
};

} // namespace broker
