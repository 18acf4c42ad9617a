#pragma once

#include "replay/ReplayEventCode.h"
#include "replay/ReplayLogRow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BaseNode;

namespace tarn::client {
struct JobDescription;
}

namespace job_level {

// What one replay event hands to its listeners. Only the fields of the
// event's call are set; the rest keep their defaults. Listeners see the
// record during the call only and must not keep pointers into it.
struct ReplayEventRecord {
    std::uint32_t code = 0;
    // The call's result, meaningful in the after event (a job id, a count, 0/1).
    std::int32_t result = 0;
    std::int32_t jobId = 0;
    std::int32_t workerId = 0;
    // The node of the job (algorithm events).
    BaseNode* node = nullptr;
    // The node that the algorithm's handling of a job message created
    // (new-node after event); null when it created none.
    BaseNode* newNode = nullptr;
    // The message of onMessage, the input of sendJobinput, the argument
    // (command line) of submitJob.
    std::string_view text;
    // submitJob: the job.
    const tarn::client::JobDescription* job = nullptr;
    // submitJob: the agent's current log row; replay step: the row that has
    // just become current.
    const ReplayLogRow* logRow = nullptr;
};

namespace ReplayEvent {

// A party interested in replay events: it subscribes to low bytes of event
// codes and gets onEvent for each event raised with one of them. Every
// listener is in the registry (listeners()) from construction to
// destruction. A listener counts as enabled while it has a subscription.
//
// Listeners that are not static objects are owned through std::shared_ptr;
// delivery keeps such a listener alive until its onEvent returns, so it may
// disable (and so release) itself or another listener from onEvent.
class Listener : public std::enable_shared_from_this<Listener> {
public:
    Listener();
    // Unsubscribes, leaves the registry and refreshes the host's list.
    virtual ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    virtual void onEvent(const ReplayEventRecord& record) = 0;
    // "ReplayEvent::Listener@" and the object's address in decimal.
    virtual std::string getName() const;
    // Subscribes to all 256 low bytes.
    virtual void enable();
    // Unsubscribes from every low byte.
    virtual void disable();
    // Says that this listener has nothing to configure.
    virtual void configure();

    bool enabled() const { return !subscriptions_.empty(); }
    const std::vector<std::uint8_t>& subscriptions() const { return subscriptions_; }
    // Unique for the life of the process; never reused.
    std::uint64_t serial() const { return serial_; }

private:
    friend void subscribe(Listener& listener, std::uint8_t lowByte);
    friend void unsubscribe(Listener& listener, std::uint8_t lowByte);
    friend void unsubscribeAll(Listener& listener);

    std::vector<std::uint8_t> subscriptions_;
    std::uint64_t serial_;
};

// Each low byte at most once per listener; the host's list is refreshed
// when the listener's subscriptions go from none to some or back.
void subscribe(Listener& listener, std::uint8_t lowByte);
void unsubscribe(Listener& listener, std::uint8_t lowByte);
void unsubscribeAll(Listener& listener);

// Calls onEvent on every listener subscribed to the code's low byte, in
// subscription order. The list is taken when the event is raised: a
// listener subscribed during delivery hears the next event, and one that
// leaves (or is destroyed) before its turn is skipped.
void raise(const ReplayEventRecord& record);

// Every listener, in order of construction.
const std::vector<Listener*>& listeners();

} // namespace ReplayEvent

} // namespace job_level
