#pragma once

#include "grid/BrokerAgentHost.h"

#include <functional>

class FrameDialogs;
class GoMainFrame;

// Shows the grid client in the main window: its messages as message boxes
// without owner, its job counters in the status bar, its connection state in
// the command states.
class FrameBrokerHost : public BrokerAgentHost {
public:
    explicit FrameBrokerHost(FrameDialogs& dialogs);

    // Until the frame exists, counters and refreshes go nowhere.
    void setFrame(GoMainFrame* frame) { frame_ = frame; }

    void showMessage(const std::string& caption, const std::string& text) override;
    void repaintMainWindow() override;
    void setJobCounters(int doing, int total) override;
    void connectionStateChanged() override;
    void jobMessage(std::int32_t jobId, const std::string& message) override;
    // Where job messages go; none by default.
    void setJobMessageSink(std::function<void(std::int32_t, const std::string&)> sink)
    {
        jobMessageSink_ = std::move(sink);
    }

private:
    FrameDialogs& dialogs_;
    GoMainFrame* frame_ = nullptr;
    std::function<void(std::int32_t, const std::string&)> jobMessageSink_;
};
