/*
 * Accepts TCP clients for the Broker on a PollLoop, cuts each client's byte stream into documents
 * that end at "</ROOT>" and hands each one to the Broker, then queues the Broker's answers and
 * writes them without blocking. Each accepted socket gets a session id from a counter. The Broker
 * hears openSession on accept, receive for each document and closeSession when the connection
 * goes. For each connection, received holds bytes not yet framed, scanned records how far the
 * search for the end tag got, and unsent holds answer bytes the socket has not taken yet.
 */
#include "jl-broker/BrokerServer.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace broker {

namespace {

constexpr std::string_view kDocumentEnd = "</ROOT>";

// Returns the peer address as digits, such as "::1", and never looks up a name. It returns
// "unknown" when getnameinfo fails.
std::string numericHost(const sockaddr* address, socklen_t length)
{
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return "unknown";
    return host;
}

} // namespace

BrokerServer::BrokerServer(standin::PollLoop& loop)
    : loop_(loop)
{
}

// Each socket is unwatched before it is closed, so the loop keeps no callback for a closed fd. The
// broker is not told of these closes.
BrokerServer::~BrokerServer()
{
    for (auto& [id, connection] : connections_) {
        loop_.unwatch(connection.fd);
        ::close(connection.fd);
    }
    if (listenFd_ >= 0) {
        loop_.unwatch(listenFd_);
        ::close(listenFd_);
    }
}

// Tries each address getaddrinfo returns, in order, and keeps the first one that both binds and
// listens. When all fail, the message carries the errno text of the last candidate that failed.
bool BrokerServer::listen(const std::string& host, const std::string& port, std::string& error)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    int resolved = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (resolved != 0) {
        error = "cannot resolve " + host + ":" + port + ": " + ::gai_strerror(resolved);
        return false;
    }
    for (addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
        // Non-blocking, so that accept and recv never stall the loop. CLOEXEC keeps the socket
        // from being inherited by programs this process execs.
        int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, 64) == 0) {
            listenFd_ = fd;
            break;
        }
        error = std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) {
        error = "cannot listen on " + host + ":" + port + ": " + error;
        return false;
    }
    // Reads back the bound port, so port "0" yields the port the kernel picked.
    sockaddr_storage bound {};
    socklen_t length = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    loop_.watch(listenFd_, POLLIN, [this](short) { accept(); });
    return true;
}

// Drains every pending connection in one wake-up; accept4 fails with EAGAIN once the queue is
// empty, which ends the loop. broker_ must already be set, because each accept calls openSession
// at once.
void BrokerServer::accept()
{
    while (true) {
        sockaddr_storage peer {};
        socklen_t length = sizeof peer;
        int fd
            = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        int id = ++nextSessionId_;
        connections_[id].fd = fd;
        // The callback captures the session id, not the fd. After a close, a late call finds no
        // entry in connections_ and does nothing.
        loop_.watch(fd, POLLIN, [this, id](short revents) { onReady(id, revents); });
        broker_->openSession(id, numericHost(reinterpret_cast<sockaddr*>(&peer), length));
    }
}

// Writes first, then reads. Hang-up and error go to readFrom, where recv returns 0 or -1 and the
// session is closed.
void BrokerServer::onReady(int sessionId, short revents)
{
    if (revents & POLLOUT)
        flush(sessionId);
    if (revents & (POLLIN | POLLHUP | POLLERR))
        readFrom(sessionId);
}

void BrokerServer::readFrom(int sessionId)
{
    auto found = connections_.find(sessionId);
    if (found == connections_.end())
        return;
    char buffer[65536];
    ssize_t count = ::recv(found->second.fd, buffer, sizeof buffer, 0);
    // These are retryable conditions that leave the connection open. Any other error, and 0 bytes
    // read (peer closed), fall through to close.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (count <= 0) {
        close(sessionId);
        return;
    }
    Connection& connection = found->second;
    connection.received.append(buffer, static_cast<std::size_t>(count));
    while (true) {
        // The search restarts kDocumentEnd.size() bytes before the end of the part already
        // scanned, so a tag split across two reads is still found. For example, with scanned 100
        // and a 7-byte tag, the search starts at 93.
        std::size_t from
            = connection.scanned > kDocumentEnd.size() ? connection.scanned - kDocumentEnd.size() : 0;
        std::size_t end = connection.received.find(kDocumentEnd, from);
        if (end == std::string::npos) {
            connection.scanned = connection.received.size();
            // Only a document that is still unfinished counts toward kMaxDocument. Complete
            // documents have been cut off by this point.
            if (connection.received.size() > kMaxDocument)
                close(sessionId);
            return;
        }
        // Each document keeps its "</ROOT>". Bytes after the tag stay in received for the next
        // pass, so one read can deliver several documents.
        std::string document = connection.received.substr(0, end + kDocumentEnd.size());
        connection.received.erase(0, end + kDocumentEnd.size());
        connection.scanned = 0;
        broker_->receive(sessionId, document);
        // The broker may have closed this connection.
        if (!connections_.count(sessionId))
            return;
    }
}

// Appends to the queue and tries to write at once. A client that lets more than kMaxUnsent bytes
// pile up is closed.
void BrokerServer::send(int sessionId, std::string document)
{
    auto found = connections_.find(sessionId);
    if (found == connections_.end())
        return;
    found->second.unsent += document;
    if (found->second.unsent.size() > kMaxUnsent) {
        close(sessionId);
        return;
    }
    flush(sessionId);
}

// Writes until the queue is empty or the socket would block. When it would block, POLLOUT is
// requested so that onReady resumes the write. Once the queue is empty only POLLIN is watched
// again, so the loop does not keep waking up for a writable socket.
void BrokerServer::flush(int sessionId)
{
    auto found = connections_.find(sessionId);
    if (found == connections_.end())
        return;
    Connection& connection = found->second;
    while (!connection.unsent.empty()) {
        ssize_t written
            = ::send(connection.fd, connection.unsent.data(), connection.unsent.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                loop_.setEvents(connection.fd, POLLIN | POLLOUT);
                return;
            }
            if (errno == EINTR)
                continue;
            // The reader notices the broken connection.
            connection.unsent.clear();
            break;
        }
        connection.unsent.erase(0, static_cast<std::size_t>(written));
    }
    loop_.setEvents(connection.fd, POLLIN);
}

// The entry is erased before closeSession, so any send or close the broker makes for this id
// during that call finds nothing.
void BrokerServer::close(int sessionId)
{
    auto found = connections_.find(sessionId);
    if (found == connections_.end())
        return;
    loop_.unwatch(found->second.fd);
    ::close(found->second.fd);
    connections_.erase(found);
    broker_->closeSession(sessionId);
}

} // namespace broker
