/*
 * Two demonstration listeners, each showing a message box with the event's text. enable subscribes
 * by the low byte of the event codes, and disable removes every subscription. createDemoListeners
 * builds one of each.
 */
#include "replay/DemoListeners.h"

#include "replay/ReplayHost.h"

namespace job_level {

void MyOnMessageBeforeListener::enable()
{
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kAlgorithmOnMessage + event_code::kBefore));
}

void MyOnMessageBeforeListener::disable()
{
    ReplayEvent::unsubscribeAll(*this);
}

void MyOnMessageBeforeListener::onEvent(const ReplayEventRecord& record)
{
    showReplayMessage(
        "Demo", "BeforeOnMessageEvent\n" + std::string(record.text), MessageButtons::Ok, MessageIcon::None);
}

void MySubmitJobListener::enable()
{
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kSubmitJob));
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kSubmitJob + event_code::kBefore));
}

void MySubmitJobListener::disable()
{
    ReplayEvent::unsubscribeAll(*this);
}

void MySubmitJobListener::onEvent(const ReplayEventRecord& record)
{
    // The subscription matches only the low byte, so the low 16 bits pick before or after and skip
    // any other event sharing that byte.
    std::uint32_t code = record.code & 0xFFFF;
    if (code != event_code::kSubmitJob && code != event_code::kSubmitJob + event_code::kBefore)
        return;
    showReplayMessage(code == event_code::kSubmitJob ? "Demo-After" : "Demo-Before",
        "SubmitJobEvent\n" + std::string(record.text), MessageButtons::Ok, MessageIcon::None);
}

void createDemoListeners()
{
    // Function-local statics: built on the first call only, they live until the program exits and
    // are not subscribed here.
    static MyOnMessageBeforeListener onMessageBefore;
    static MySubmitJobListener submitJob;
}

} // namespace job_level
