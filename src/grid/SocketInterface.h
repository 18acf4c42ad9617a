#pragma once

#include <cstdint>
#include <string>

namespace tarn::common {

// Byte I/O that never blocks.
class NonblockingIOInterface {
public:
    static constexpr int kError = -1;
    // read: nothing to read now; write: the call would block.
    static constexpr int kWouldBlock = -2;

    virtual ~NonblockingIOInterface() = default;
    // The count read, 0 at the end of the stream, kWouldBlock or kError.
    virtual int read(char* buffer, int length) = 0;
    // The count written, which may be less than length; kWouldBlock or
    // kError when nothing was written.
    virtual int write(const char* bytes, int length) = 0;
};

// A client stream socket.
class SocketInterface : public NonblockingIOInterface {
public:
    // 0 when the connect is under way or done (its outcome arrives as a
    // connect event), kError when it failed at once.
    virtual int connect(const std::string& host, std::uint16_t port) = 0;
    // Closes the connection and leaves a fresh, unconnected socket in place.
    virtual void reopen() = 0;
};

// Creates sockets that report their events to the agent they were made for.
class SocketFactoryInterface {
public:
    virtual ~SocketFactoryInterface() = default;
    // The factory owns the socket until destroy().
    virtual SocketInterface* create() = 0;
    // Closes the socket at once; the object itself may go later, so a
    // socket may be destroyed from inside one of its own events.
    virtual void destroy(SocketInterface* socket) = 0;
};

// What a socket reports to its agent, on the event loop's thread.
class SocketEventsInterface {
public:
    virtual ~SocketEventsInterface() = default;
    // The connect finished: errorCode 0 on success, otherwise the system's
    // error number.
    virtual void onSocketConnected(int errorCode) = 0;
    // Bytes (or the end of the stream) can be read.
    virtual void onSocketReadable() = 0;
    // After a write that would have blocked, and once after connecting:
    // writing can go on.
    virtual void onSocketWritable() = 0;
    // The connection broke (reset, aborted, network down): errorCode is the
    // system's error number.
    virtual void onSocketClosed(int errorCode) = 0;
};

} // namespace tarn::common
