#pragma once

#include "base/MessageBox.h"

#include <string>

namespace job_level {

// What the replay facility needs from whoever shows it (the replay window
// in the editor; nothing in editor-cli, a recording fake in tests). Without
// a host nothing is shown and message boxes answer with their safe choice.
class ReplayHost {
public:
    virtual ~ReplayHost() = default;

    virtual MessageAnswer showMessage(
        const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon icon)
        = 0;
    // The listener registry or a listener's enabled state changed.
    virtual void refreshListeners() { }
    // The agent's target mode, current mode or runnable flag changed (the
    // mode box and the play button follow).
    virtual void replayStateChanged() { }
    // The "Auto Chg.Node" box: a node finder that matches moves the
    // document to the node.
    virtual bool autoChangeNode() const { return false; }
};

// The process-wide host; nullptr (the default) for none. Not owned.
void setReplayHost(ReplayHost* host);
ReplayHost* replayHost();

// Shows a message box through the host; Cancel/No without one.
MessageAnswer showReplayMessage(
    const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon icon);

} // namespace job_level
