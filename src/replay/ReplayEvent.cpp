/*
 * Keeps the process-wide registry of replay-event listeners and delivers events to them. Each
 * listener's subscribed low bytes are held both in its own list and in one of 256 per-byte
 * buckets, and subscribe, unsubscribe and unsubscribeAll keep the two in step. raise reads only
 * the bucket of the code's low byte, so a live event (0x80 added) is filed under a different low
 * byte than its replayed form.
 */
#include "replay/ReplayEvent.h"

#include "base/Numbers.h"
#include "replay/ReplayHost.h"

#include <algorithm>
#include <array>

namespace job_level::ReplayEvent {

namespace {

struct Subscriber {
    std::uint64_t serial;
    Listener* listener;
};

// Buckets store the serial beside the pointer so that removal and the check in raise match by
// serial, not by address. lastSerial starts at 0, so the first listener is serial 1.
struct Registry {
    std::vector<Listener*> listeners;
    std::array<std::vector<Subscriber>, 256> subscribers;
    std::uint64_t lastSerial = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

void refreshHost()
{
    if (ReplayHost* host = replayHost())
        host->refreshListeners();
}

} // namespace

Listener::Listener()
    : serial_(++registry().lastSerial)
{
    registry().listeners.push_back(this);
    refreshHost();
}

Listener::~Listener()
{
    unsubscribeAll(*this);
    std::erase(registry().listeners, this);
    refreshHost();
}

std::string Listener::getName() const
{
    return "ReplayEvent::Listener@" + formatUnsigned(reinterpret_cast<std::uintptr_t>(this));
}

void Listener::enable()
{
    for (int lowByte = 0; lowByte < 256; ++lowByte)
        subscribe(*this, static_cast<std::uint8_t>(lowByte));
}

void Listener::disable()
{
    unsubscribeAll(*this);
}

void Listener::configure()
{
    showReplayMessage(getName(), "Configuration is unavailable for this listener!", MessageButtons::Ok,
        MessageIcon::Warning);
}

void subscribe(Listener& listener, std::uint8_t lowByte)
{
    auto& own = listener.subscriptions_;
    // Repeating a byte is ignored; enable subscribes all 256 bytes but refreshes the host only on
    // the first.
    if (std::find(own.begin(), own.end(), lowByte) != own.end())
        return;
    bool wasEnabled = !own.empty();
    own.push_back(lowByte);
    registry().subscribers[lowByte].push_back(Subscriber {listener.serial_, &listener});
    if (!wasEnabled)
        refreshHost();
}

void unsubscribe(Listener& listener, std::uint8_t lowByte)
{
    auto& own = listener.subscriptions_;
    auto found = std::find(own.begin(), own.end(), lowByte);
    if (found == own.end())
        return;
    own.erase(found);
    std::erase_if(registry().subscribers[lowByte],
        [&](const Subscriber& subscriber) { return subscriber.serial == listener.serial_; });
    if (own.empty())
        refreshHost();
}

void unsubscribeAll(Listener& listener)
{
    if (listener.subscriptions_.empty())
        return;
    for (std::uint8_t lowByte : listener.subscriptions_) {
        std::erase_if(registry().subscribers[lowByte],
            [&](const Subscriber& subscriber) { return subscriber.serial == listener.serial_; });
    }
    listener.subscriptions_.clear();
    refreshHost();
}

void raise(const ReplayEventRecord& record)
{
    const std::uint8_t lowByte = event_code::lowByte(record.code);
    // A copy, because onEvent may subscribe or unsubscribe and so change the bucket mid-loop.
    const std::vector<Subscriber> snapshot = registry().subscribers[lowByte];
    for (const Subscriber& entry : snapshot) {
        // A listener that left the list (perhaps destroyed) before its turn
        // is skipped; serials are never reused, so the test cannot be fooled
        // by a new listener at the same address.
        const auto& live = registry().subscribers[lowByte];
        auto found = std::find_if(live.begin(), live.end(),
            [&](const Subscriber& subscriber) { return subscriber.serial == entry.serial; });
        if (found == live.end())
            continue;
        Listener* listener = found->listener;
        // For a listener held by std::shared_ptr this keeps it alive through onEvent; for one not
        // owned that way the lock yields an empty pointer and holds nothing.
        std::shared_ptr<Listener> keepAlive = listener->weak_from_this().lock();
        listener->onEvent(record);
    }
}

const std::vector<Listener*>& listeners()
{
    return registry().listeners;
}

} // namespace job_level::ReplayEvent
