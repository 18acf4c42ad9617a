/*
 * Plays a broker for the test on a loopback port, driven by the test's own poll loop. A watch on
 * the listening socket accepts a client and replaces any earlier one. A read watch on that client
 * cuts incoming bytes into documents ending in </ROOT> and decodes each with the broker codec into
 * received_. send writes straight to the socket, setReading turns the read watch off so the
 * client's writes back up, and runUntil drives the loop in slices until a condition holds.
 */
#include "grid/net/ScriptedBroker.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

// Each slice is capped at 50 ms so done() is rechecked even without events. A 120 ms timeout runs
// slices of about 50, 50 and 20 ms, then returns a final done().
bool runUntil(PollEventLoop& loop, const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return done();
        loop.runOnce(std::min(left, std::chrono::milliseconds(50)));
    }
    return true;
}

ScriptedBroker::ScriptedBroker(PollEventLoop& loop)
    : loop_(loop)
{
    // Non-blocking, so an accept triggered by the watch never blocks the loop.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listenFd_, 4) != 0)
        throw std::runtime_error("cannot listen on loopback");
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The callback ignores the event mask; readable is the only event watched.
    listenWatch_ = loop_.watch(listenFd_, EventLoop::kReadable, [this](unsigned) { accept(); });
}

ScriptedBroker::~ScriptedBroker()
{
    closeClient();
    loop_.cancel(listenWatch_);
    ::close(listenFd_);
}

std::vector<std::string> ScriptedBroker::commands() const
{
    std::vector<std::string> names;
    for (const auto& request : received_)
        names.push_back(request ? request->command : "<unreadable>");
    return names;
}

std::size_t ScriptedBroker::count(const std::string& command) const
{
    std::size_t n = 0;
    for (const auto& request : received_)
        if (request && request->command == command)
            ++n;
    return n;
}

// A new connection replaces the old one. The CID counter restarts and the buffer is cleared, so
// half a document from the previous client is never joined to the new one.
void ScriptedBroker::accept()
{
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    closeClient();
    client_ = fd;
    ++connections_;
    cid_ = 0;
    buffer_.clear();
    watchClient();
}

// The old watch is cancelled first so a socket never has two watches, and no watch is made while
// reading is paused.
void ScriptedBroker::watchClient()
{
    loop_.cancel(clientWatch_);
    clientWatch_ = 0;
    if (client_ >= 0 && reading_)
        clientWatch_ = loop_.watch(client_, EventLoop::kReadable, [this](unsigned) { readClient(); });
}

void ScriptedBroker::setReading(bool reading)
{
    reading_ = reading;
    watchClient();
}

void ScriptedBroker::readClient()
{
    char chunk[65536];
    ssize_t count = ::recv(client_, chunk, sizeof chunk, 0);
    // A spurious wakeup is ignored. 0 (peer closed) or any other error closes the client.
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (count <= 0) {
        closeClient();
        return;
    }
    buffer_.append(chunk, static_cast<std::size_t>(count));
    static const std::string kEnd = "</ROOT>";
    std::size_t end;
    // One chunk can hold several documents; each complete one is decoded and the rest waits for
    // more bytes. With "...</ROOT><ROOT>..." the first document is decoded and the second stays in
    // buffer_.
    while ((end = buffer_.find(kEnd)) != std::string::npos) {
        std::string document = buffer_.substr(0, end + kEnd.size());
        buffer_.erase(0, end + kEnd.size());
        // A failed decode is stored as an empty entry, so the indexes in received_ still match the
        // order of arrival.
        received_.push_back(broker::readClientRequest(document));
    }
}

void ScriptedBroker::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (client_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE in the test
        // process.
        ssize_t written = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
        } else if (errno == EAGAIN) {
            // When the client's buffer is full, waits up to 100 ms for room and then tries again,
            // blocking the test's loop meanwhile. Any other error abandons the rest of the bytes
            // without reporting it.
            pollfd ready {client_, POLLOUT, 0};
            ::poll(&ready, 1, 100);
        } else {
            return;
        }
    }
}

void ScriptedBroker::closeClient()
{
    // Does nothing without a client, so accept and the destructor can call it unconditionally.
    if (client_ < 0)
        return;
    loop_.cancel(clientWatch_);
    clientWatch_ = 0;
    ::close(client_);
    client_ = -1;
}
