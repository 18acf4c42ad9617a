/*
 * Wraps the NATS C client so that every message is handled on the poll loop's thread. The
 * library's delivery thread calls onNatsMessage, which copies the message into a NatsMessage and
 * posts it to the loop. Each subscription is shared between the client's map and a heap holder
 * owned by the library, so late deliveries never reach a freed object. The destructor clears
 * active so tasks already posted do nothing, while unsubscribe leaves it set so messages already
 * received are still handled.
 */
#include "nats-jobs/NatsClient.h"

#include <cstdlib>
#include <nats/nats.h>

namespace natsjobs {

// Lives as long as anything may still deliver to it: the client library's
// callback holds it, and the loop calls the handler only while it is active.
struct NatsClient::Subscription {
    standin::PollLoop* loop = nullptr;
    Handler handler;
    natsSubscription* handle = nullptr;
    // Touched on the loop's thread only.
    bool active = true;
};

namespace {

NatsMessage copyMessage(natsMsg* message)
{
    NatsMessage copy;
    copy.subject = natsMsg_GetSubject(message);
    if (const char* reply = natsMsg_GetReply(message))
        copy.reply = reply;
    if (const char* data = natsMsg_GetData(message))
        copy.data.assign(data, static_cast<std::size_t>(natsMsg_GetDataLength(message)));
    const char** keys = nullptr;
    int count = 0;
    // The key array is allocated for the caller and freed below; the key strings belong to the
    // message, which is why the copy is made before natsMsg_Destroy.
    if (natsMsgHeader_Keys(message, &keys, &count) == NATS_OK) {
        for (int i = 0; i < count; ++i) {
            const char* value = nullptr;
            // A header whose value cannot be read or is null is left out, so header() returns ""
            // for it.
            if (natsMsgHeader_Get(message, keys[i], &value) == NATS_OK && value)
                copy.headers[keys[i]] = value;
        }
        std::free(static_cast<void*>(keys));
    }
    return copy;
}

void onNatsMessage(natsConnection*, natsSubscription*, natsMsg* message, void* closure)
{
    auto* holder = static_cast<std::shared_ptr<NatsClient::Subscription>*>(closure);
    // Copying the shared pointer keeps the subscription alive inside the posted task even if the
    // holder is deleted before the loop runs it.
    std::shared_ptr<NatsClient::Subscription> subscription = *holder;
    NatsMessage copy = copyMessage(message);
    natsMsg_Destroy(message);
    subscription->loop->post([subscription, copy = std::move(copy)] {
        if (subscription->active)
            subscription->handler(copy);
    });
}

} // namespace

std::string NatsMessage::header(const std::string& name) const
{
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

NatsClient::NatsClient(standin::PollLoop& loop, natsConnection* connection)
    : loop_(loop)
    , connection_(connection)
{
}

std::unique_ptr<NatsClient> NatsClient::connect(
    standin::PollLoop& loop, const std::string& url, const std::string& name, std::string& error)
{
    natsOptions* options = nullptr;
    if (natsOptions_Create(&options) != NATS_OK) {
        error = "cannot create NATS options";
        return nullptr;
    }
    natsOptions_SetURL(options, url.c_str());
    natsOptions_SetName(options, name.c_str());
    // -1 means reconnect without limit, every 500 ms, so the client survives server restarts.
    natsOptions_SetMaxReconnect(options, -1);
    natsOptions_SetReconnectWait(options, 500);
    // One delivery thread for every subscription keeps the order in which a
    // peer published on different subjects (a job's acceptance, then its
    // events).
    natsOptions_UseGlobalMessageDelivery(options, true);
    natsConnection* connection = nullptr;
    natsStatus status = natsConnection_Connect(&connection, options);
    natsOptions_Destroy(options);
    if (status != NATS_OK) {
        error = "cannot connect to NATS at " + url + ": " + natsStatus_GetText(status);
        return nullptr;
    }
    // The job key, worker name and events subject travel as headers, so a server without header
    // support is refused.
    if (natsConnection_HasHeaderSupport(connection) != NATS_OK) {
        natsConnection_Destroy(connection);
        error = "the NATS server at " + url + " does not carry message headers";
        return nullptr;
    }
    return std::unique_ptr<NatsClient>(new NatsClient(loop, connection));
}

NatsClient::~NatsClient()
{
    for (auto& [id, subscription] : subscriptions_) {
        // Clearing active first makes tasks already posted to the loop do nothing, since the
        // handlers' owners may be gone.
        subscription->active = false;
        natsSubscription_Unsubscribe(subscription->handle);
    }
    natsConnection_Close(connection_);
    for (auto& [id, subscription] : subscriptions_)
        natsSubscription_Destroy(subscription->handle);
    natsConnection_Destroy(connection_);
}

NatsClient::SubscriptionId NatsClient::add(
    const std::string& subject, const std::string* queue, Handler handler)
{
    auto subscription = std::make_shared<Subscription>();
    subscription->loop = &loop_;
    subscription->handler = std::move(handler);
    // The callback's closure: a holder that keeps the subscription alive for
    // the client library, freed with the subscription's handle.
    auto* holder = new std::shared_ptr<Subscription>(subscription);
    natsStatus status = queue ? natsConnection_QueueSubscribe(&subscription->handle, connection_,
                            subject.c_str(), queue->c_str(), onNatsMessage, holder)
                              : natsConnection_Subscribe(
                                  &subscription->handle, connection_, subject.c_str(), onNatsMessage, holder);
    if (status != NATS_OK) {
        delete holder;
        // 0 is the failure value; real ids start at 1 because nextId_ is incremented before use.
        return 0;
    }
    // The completion callback runs once the library will deliver nothing more on this
    // subscription, and only then is the holder deleted.
    natsSubscription_SetOnCompleteCB(
        subscription->handle,
        [](void* closure) { delete static_cast<std::shared_ptr<Subscription>*>(closure); }, holder);
    SubscriptionId id = ++nextId_;
    subscriptions_[id] = std::move(subscription);
    return id;
}

NatsClient::SubscriptionId NatsClient::subscribe(const std::string& subject, Handler handler)
{
    return add(subject, nullptr, std::move(handler));
}

NatsClient::SubscriptionId NatsClient::queueSubscribe(
    const std::string& subject, const std::string& queue, Handler handler)
{
    return add(subject, &queue, std::move(handler));
}

void NatsClient::unsubscribe(SubscriptionId id)
{
    auto found = subscriptions_.find(id);
    if (found == subscriptions_.end())
        return;
    // Messages received before stay deliverable: a queue-group member must
    // still answer the jobs it was handed.
    natsSubscription_Unsubscribe(found->second->handle);
    natsSubscription_Destroy(found->second->handle);
    subscriptions_.erase(found);
}

bool NatsClient::publish(const NatsMessage& message)
{
    natsMsg* outgoing = nullptr;
    // An empty reply string is sent as no reply subject at all.
    if (natsMsg_Create(&outgoing, message.subject.c_str(),
            message.reply.empty() ? nullptr : message.reply.c_str(), message.data.data(),
            static_cast<int>(message.data.size()))
        != NATS_OK)
        return false;
    for (const auto& [name, value] : message.headers)
        natsMsgHeader_Set(outgoing, name.c_str(), value.c_str());
    natsStatus status = natsConnection_PublishMsg(connection_, outgoing);
    natsMsg_Destroy(outgoing);
    return status == NATS_OK;
}

void NatsClient::flush()
{
    // Waits at most 2000 ms; a timeout is not reported to the caller.
    natsConnection_FlushTimeout(connection_, 2000);
}

std::string NatsClient::clientAddress()
{
    char* address = nullptr;
    // The library allocates the address string with malloc, so it is copied and then freed here.
    if (natsConnection_GetClientIP(connection_, &address) != NATS_OK || !address)
        return "";
    std::string text = address;
    std::free(address);
    return text;
}

} // namespace natsjobs
