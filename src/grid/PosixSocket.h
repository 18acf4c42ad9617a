#pragma once

#include "grid/EventLoop.h"
#include "grid/SocketInterface.h"

namespace tarn::common {

// SocketInterface on a POSIX non-blocking TCP socket; readiness comes from
// the event loop. Console texts for failures are those of the platform
// socket of the program: "Receive Error! Error Number = ", "Send Error!
// Error Number = ", "Connect Error! error number = ", "Error! Connection
// refused!", "Connection error, error code = ", and for a broken
// connection "Network subsystem failed.", "Connection aborted or time out."
// or "Connection reset by remote side.".
class PosixSocket : public SocketInterface {
public:
    PosixSocket(EventLoop& loop, SocketEventsInterface& events);
    ~PosixSocket() override;
    PosixSocket(const PosixSocket&) = delete;
    PosixSocket& operator=(const PosixSocket&) = delete;

    int read(char* buffer, int length) override;
    int write(const char* bytes, int length) override;
    int connect(const std::string& host, std::uint16_t port) override;
    void reopen() override;
    // Closes and stops reporting; nothing arrives after this.
    void close();

    // The text written to the console for a broken connection, by error
    // number ("" for numbers without a text).
    static const char* closeText(int errorCode);

private:
    enum class State { Idle, Connecting, Connected };

    void watchFor(unsigned events);
    void onReady(unsigned ready);
    void finishConnect();
    // The connection is broken: report it once.
    void reportClosed(int errorCode);

    EventLoop& loop_;
    SocketEventsInterface& events_;
    int fd_ = -1;
    State state_ = State::Idle;
    EventLoop::WatchId watch_ = 0;
    unsigned watched_ = 0;
    bool closeReported_ = false;
    // Set by close(): the agent let go of this socket.
    bool closed_ = false;
    bool usable_ = true;

    friend class PosixSocketFactory;
};

// Creates PosixSocket objects for one agent.
class PosixSocketFactory : public SocketFactoryInterface {
public:
    PosixSocketFactory(EventLoop& loop, SocketEventsInterface& events);
    SocketInterface* create() override;
    // The object is deleted on the loop's next turn.
    void destroy(SocketInterface* socket) override;
    // Without a socket layer every connect fails at once.
    void setSocketLayerReady(bool ready) { layerReady_ = ready; }

private:
    EventLoop& loop_;
    SocketEventsInterface& events_;
    bool layerReady_ = true;
};

// Prepares the process for sockets (a peer that goes away must not end it
// with SIGPIPE) and checks that a TCP socket can be made. False when the
// socket layer cannot be used.
bool initializeSocketLayer();

} // namespace tarn::common
