#pragma once

#include "replay/ReplayHost.h"

#include <string>
#include <vector>

// Records the message boxes the replay facility shows.
class FakeReplayHost : public job_level::ReplayHost {
public:
    struct Message {
        std::string caption;
        std::string text;
        MessageIcon icon = MessageIcon::None;
    };

    MessageAnswer showMessage(
        const std::string& caption, const std::string& text, MessageButtons, MessageIcon icon) override
    {
        messages.push_back({caption, text, icon});
        return MessageAnswer::Ok;
    }
    void refreshListeners() override { ++listRefreshes; }
    void replayStateChanged() override { ++stateChanges; }
    bool autoChangeNode() const override { return changeNode; }

    std::vector<Message> messages;
    int listRefreshes = 0;
    int stateChanges = 0;
    bool changeNode = false;
};
