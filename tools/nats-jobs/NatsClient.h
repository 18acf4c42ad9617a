#pragma once

#include "engine-runner/PollLoop.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct __natsConnection;
struct __natsSubscription;

namespace natsjobs {

// One NATS message as the stand-ins see it.
struct NatsMessage {
    std::string subject;
    std::string reply;
    std::map<std::string, std::string> headers;
    std::string data;

    // The header's value, or "" when it is missing.
    std::string header(const std::string& name) const;
};

// A connection to a NATS server whose messages are handled on the loop's
// thread: the client library's own threads only hand them over. It
// reconnects by itself for as long as it lives; handlers must outlive it or
// the loop's last round.
class NatsClient {
public:
    using Handler = std::function<void(const NatsMessage&)>;
    using SubscriptionId = std::uint64_t;

    // Null with a message when the server cannot be reached or does not
    // carry headers.
    static std::unique_ptr<NatsClient> connect(
        standin::PollLoop& loop, const std::string& url, const std::string& name, std::string& error);
    ~NatsClient();
    NatsClient(const NatsClient&) = delete;
    NatsClient& operator=(const NatsClient&) = delete;

    SubscriptionId subscribe(const std::string& subject, Handler handler);
    SubscriptionId queueSubscribe(const std::string& subject, const std::string& queue, Handler handler);
    // Ends the subscription; messages it received before are still handled.
    void unsubscribe(SubscriptionId id);
    bool publish(const NatsMessage& message);
    // Waits until the server has seen everything published so far.
    void flush();
    // The address the server sees this client at, or "".
    std::string clientAddress();

    struct Subscription;

private:
    NatsClient(standin::PollLoop& loop, __natsConnection* connection);
    SubscriptionId add(const std::string& subject, const std::string* queue, Handler handler);

    standin::PollLoop& loop_;
    __natsConnection* connection_;
    SubscriptionId nextId_ = 0;
    std::map<SubscriptionId, std::shared_ptr<Subscription>> subscriptions_;
};

} // namespace natsjobs
