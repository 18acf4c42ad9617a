#pragma once

#include "grid/BrokerAgentHost.h"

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

private:
    FrameDialogs& dialogs_;
    GoMainFrame* frame_ = nullptr;
};
