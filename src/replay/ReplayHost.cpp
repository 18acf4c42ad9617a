/*
 * Keeps the process-wide replay host in one function-local pointer and routes message boxes
 * through it; without a host the answer comes from the button set alone.
 */
#include "replay/ReplayHost.h"

namespace job_level {

namespace {

ReplayHost*& hostSlot()
{
    static ReplayHost* host = nullptr;
    return host;
}

} // namespace

void setReplayHost(ReplayHost* host)
{
    hostSlot() = host;
}

ReplayHost* replayHost()
{
    return hostSlot();
}

MessageAnswer showReplayMessage(
    const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon icon)
{
    if (ReplayHost* host = replayHost())
        return host->showMessage(caption, text, buttons, icon);
    // An Ok-only box answers Ok, a yes/no box No, and any other button set Cancel.
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace job_level
