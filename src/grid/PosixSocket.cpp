/*
 * Implements the client socket on a non-blocking TCP descriptor whose readiness comes from the
 * event loop. connect() starts the connection and watches for writability; the first readiness
 * goes to finishConnect(), which reports the outcome and switches the watch to reading. After
 * that, read() and write() call recv and send directly, and a send that would block adds
 * writability to the watch until the next write event. A broken connection is reported once,
 * through a posted callback that close() silences, and the factory deletes sockets only from a
 * later loop turn.
 */
#include "grid/PosixSocket.h"

#include "base/DebugConsole.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarn::common {

namespace {

// The host's addresses to try, or the resolver's failure as an error number.
addrinfo* resolve(const std::string& host, std::uint16_t port, int& errorCode)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // AI_NUMERICSERV makes the port string be taken as a number, with no service lookup.
    int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved == 0)
        return found;
    // Only EAI_SYSTEM carries a system error in errno; every other resolver failure is reported as
    // EHOSTUNREACH.
    errorCode = resolved == EAI_SYSTEM ? errno : EHOSTUNREACH;
    return nullptr;
}

bool brokenConnection(int errorCode)
{
    // Only these errors raise onSocketClosed; other failures of read or write are logged and
    // returned as kError.
    return errorCode == ECONNRESET || errorCode == EPIPE || errorCode == ECONNABORTED
        || errorCode == ETIMEDOUT || errorCode == ENETDOWN || errorCode == ENETUNREACH
        || errorCode == EHOSTUNREACH || errorCode == ENOTCONN;
}

} // namespace

PosixSocket::PosixSocket(EventLoop& loop, SocketEventsInterface& events)
    : loop_(loop)
    , events_(events)
{
}

PosixSocket::~PosixSocket()
{
    close();
}

const char* PosixSocket::closeText(int errorCode)
{
    switch (errorCode) {
    case ENETDOWN:
        return "Network subsystem failed.";
    case ECONNABORTED:
    case ETIMEDOUT:
        return "Connection aborted or time out.";
    case ECONNRESET:
    case EPIPE:
        return "Connection reset by remote side.";
    default:
        return "";
    }
}

void PosixSocket::close()
{
    // Every step checks or resets its own state, so a second call changes nothing.
    if (watch_)
        loop_.cancel(watch_);
    watch_ = 0;
    watched_ = 0;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    state_ = State::Idle;
    closed_ = true;
}

void PosixSocket::reopen()
{
    close();
    // A reopened socket is live again, and a later break is reported again.
    closed_ = false;
    closeReported_ = false;
}

void PosixSocket::watchFor(unsigned events)
{
    // The loop registration is replaced only when the event set changes; 0 drops it.
    if (events == watched_ || fd_ < 0)
        return;
    if (watch_)
        loop_.cancel(watch_);
    watched_ = events;
    watch_ = events ? loop_.watch(fd_, events, [this](unsigned ready) { onReady(ready); }) : 0;
}

int PosixSocket::connect(const std::string& host, std::uint16_t port)
{
    reopen();
    int errorCode = ENETDOWN;
    // Without a socket layer nothing is resolved, the loop tries no address, and the connect fails
    // with ENETDOWN.
    addrinfo* addresses = usable_ ? resolve(host, port, errorCode) : nullptr;
    for (addrinfo* address = addresses; address; address = address->ai_next) {
        int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            errorCode = errno;
            continue;
        }
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // EINPROGRESS means the non-blocking connect has started; the first address that starts is
        // kept, and errorCode holds the last failure otherwise.
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0 || errno == EINPROGRESS) {
            fd_ = fd;
            break;
        }
        errorCode = errno;
        ::close(fd);
    }
    if (addresses)
        ::freeaddrinfo(addresses);
    if (fd_ < 0) {
        debugConsole() << "Connect Error! error number = " << static_cast<std::int32_t>(errorCode) << "\r\n";
        return kError;
    }
    // Also a connect that succeeded at once is reported from the loop.
    state_ = State::Connecting;
    // Writability signals that the connect has finished, successfully or not.
    watchFor(EventLoop::kWritable);
    return 0;
}

void PosixSocket::finishConnect()
{
    int errorCode = 0;
    socklen_t length = sizeof errorCode;
    // SO_ERROR holds the outcome of the asynchronous connect.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &errorCode, &length) != 0)
        errorCode = errno;
    if (errorCode == 0) {
        state_ = State::Connected;
        watchFor(EventLoop::kReadable);
    } else {
        if (errorCode == ECONNREFUSED)
            debugConsole() << "Error! Connection refused!"
                           << "\r\n";
        else
            debugConsole() << "Connection error, error code = " << static_cast<std::int32_t>(errorCode)
                           << "\r\n";
        close();
        // The descriptor is released, but closed_ stays false, because only the agent's own
        // close() means letting go of the socket.
        closed_ = false;
    }
    events_.onSocketConnected(errorCode);
    // The connect handler may have closed the socket, so the one writable event promised after
    // connecting is raised only if it is still connected.
    if (errorCode == 0 && !closed_ && state_ == State::Connected)
        events_.onSocketWritable();
}

void PosixSocket::onReady(unsigned ready)
{
    if (state_ == State::Connecting) {
        finishConnect();
        return;
    }
    if (state_ != State::Connected)
        return;
    if (ready & EventLoop::kWritable) {
        // Writability is watched only after a send would have blocked; dropping it again stops the
        // loop from reporting a socket that is almost always writable.
        watchFor(EventLoop::kReadable);
        events_.onSocketWritable();
    }
    // The writable handler may have closed the socket.
    if (!closed_ && state_ == State::Connected && (ready & EventLoop::kReadable))
        events_.onSocketReadable();
}

void PosixSocket::reportClosed(int errorCode)
{
    if (closeReported_)
        return;
    closeReported_ = true;
    const char* text = closeText(errorCode);
    if (*text)
        debugConsole() << text << "\r\n";
    // No more readiness: the agent decides what becomes of this socket.
    watchFor(0);
    // Reported from the loop, after the read or write that found it.
    loop_.post([this, errorCode] {
        // A socket closed by the agent before this runs reports nothing.
        if (!closed_)
            events_.onSocketClosed(errorCode);
    });
}

int PosixSocket::read(char* buffer, int length)
{
    if (state_ != State::Connected)
        return kWouldBlock;
    ssize_t count = ::recv(fd_, buffer, static_cast<std::size_t>(length), 0);
    // A count of 0 is the peer's end of the stream and is passed on as such.
    if (count >= 0)
        return static_cast<int>(count);
    int errorCode = errno;
    if (errorCode == EAGAIN || errorCode == EWOULDBLOCK || errorCode == EINTR)
        return kWouldBlock;
    debugConsole() << "Receive Error! Error Number = " << static_cast<std::int32_t>(errorCode) << "\r\n";
    if (brokenConnection(errorCode))
        reportClosed(errorCode);
    return kError;
}

int PosixSocket::write(const char* bytes, int length)
{
    if (state_ == State::Connecting) {
        // The connect event is followed by a write event.
        return kWouldBlock;
    }
    if (state_ != State::Connected) {
        debugConsole() << "Send Error! Error Number = " << static_cast<std::int32_t>(ENOTCONN) << "\r\n";
        return kError;
    }
    // MSG_NOSIGNAL keeps a peer that went away from raising SIGPIPE on this send.
    ssize_t count = ::send(fd_, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    if (count >= 0)
        return static_cast<int>(count);
    int errorCode = errno;
    if (errorCode == EAGAIN || errorCode == EWOULDBLOCK || errorCode == EINTR) {
        // Watching for both events gets onSocketWritable raised on a later turn, once the send can
        // go on.
        watchFor(EventLoop::kReadable | EventLoop::kWritable);
        return kWouldBlock;
    }
    debugConsole() << "Send Error! Error Number = " << static_cast<std::int32_t>(errorCode) << "\r\n";
    if (brokenConnection(errorCode))
        reportClosed(errorCode);
    return kError;
}

PosixSocketFactory::PosixSocketFactory(EventLoop& loop, SocketEventsInterface& events)
    : loop_(loop)
    , events_(events)
{
}

SocketInterface* PosixSocketFactory::create()
{
    auto* socket = new PosixSocket(loop_, events_);
    // The layer flag is copied at creation, so setSocketLayerReady does not affect sockets already
    // made.
    socket->usable_ = layerReady_;
    return socket;
}

void PosixSocketFactory::destroy(SocketInterface* socket)
{
    auto* posixSocket = static_cast<PosixSocket*>(socket);
    if (!posixSocket)
        return;
    posixSocket->close();
    // The socket may be inside one of its own events right now.
    loop_.post([owned = std::shared_ptr<PosixSocket>(posixSocket)] {});
}

bool initializeSocketLayer()
{
    std::signal(SIGPIPE, SIG_IGN);
    // The probe socket is made only to test the layer and is closed at once.
    int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

} // namespace tarn::common
