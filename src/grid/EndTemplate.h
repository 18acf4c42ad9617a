#pragma once

#include "grid/SocketInterface.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarn::common {

// The connection endpoint around an agent: the socket factory, the current
// socket, the address last connected to and the list of broker endpoints.
template <typename Handler, typename Agent> class EndTemplate : public Agent {
public:
    struct Endpoint {
        std::string host;
        std::uint16_t port = 0;
    };

    template <typename... Args>
    explicit EndTemplate(Args&&... args)
        : Agent(std::forward<Args>(args)...)
    {
    }

    ~EndTemplate() override { dropSocket(); }

    void setSocketFactory(SocketFactoryInterface* factory) { socketFactory_ = factory; }
    void setConnectionHandler(Handler* handler) { connectionHandler_ = handler; }

    // Stores the endpoint and starts connecting to it with a new socket,
    // which replaces the previous one. 0 when the connect is under way,
    // -1 when it failed at once (the new socket stays current).
    int connect(const std::string& host, std::uint16_t port)
    {
        address_ = host;
        port_ = port;
        SocketInterface* previous = currentSocket_;
        currentSocket_ = socketFactory_->create();
        this->setSocket(currentSocket_);
        if (previous)
            socketFactory_->destroy(previous);
        return currentSocket_->connect(host, port);
    }

    // Null until the first connect, and after dropSocket().
    SocketInterface* currentSocket() const { return currentSocket_; }
    const std::string& address() const { return address_; }
    std::uint16_t port() const { return port_; }
    std::vector<Endpoint>& endpoints() { return endpoints_; }
    int& roundRobinIndex() { return roundRobinIndex_; }

protected:
    Handler* connectionHandler() const { return connectionHandler_; }
    // Gives the current socket back to the factory; the connect command can
    // then connect again.
    void dropSocket()
    {
        if (!currentSocket_)
            return;
        this->setSocket(nullptr);
        socketFactory_->destroy(std::exchange(currentSocket_, nullptr));
    }

private:
    SocketFactoryInterface* socketFactory_ = nullptr;
    Handler* connectionHandler_ = nullptr;
    SocketInterface* currentSocket_ = nullptr;
    std::string address_;
    std::uint16_t port_ = 0;
    std::vector<Endpoint> endpoints_;
    int roundRobinIndex_ = 0;
};

} // namespace tarn::common
