#pragma once

#include "grid/message/WorkerInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::common {

// The connection-level notifications of an agent.
class HandlerInterface {
public:
    virtual ~HandlerInterface() = default;
    // An INIT_CONNECT names the endpoint to connect to.
    virtual void onInitConnect(const std::string& address, std::uint16_t port) = 0;
    virtual void onHeartBeat() = 0;
    virtual void onConnected() = 0;
    // Reserved for a connect after a lost connection; the client never
    // raises it.
    virtual void onReconnected() = 0;
    virtual void onConnectFailed() = 0;
    // The connection ended: the broker closed it or it broke.
    virtual void onConnectionLost() = 0;
};

} // namespace tarn::common

namespace tarn::client {

// The session notifications of a client agent.
class HandlerInterface : public common::HandlerInterface {
public:
    // An INIT_USER brought another user id while logged in.
    virtual void onUserChanged() = 0;
    // A login succeeded (code "001", "Authorization success.") or was
    // refused (REJECT_USER's code and message).
    virtual void onLogin(const std::string& code, const std::string& message) = 0;
    virtual void onWorkerSelected(
        const std::string& code, const std::string& message, const std::vector<std::int32_t>& workerIds)
        = 0;
    virtual void onWorkerLost(std::int32_t workerId) = 0;
    virtual void onWorkerInfo(const WorkerInfo& worker) = 0;
    // A document that could not be read, as received.
    virtual void onUnknown(const std::string& text) = 0;
};

} // namespace tarn::client
