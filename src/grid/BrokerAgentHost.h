#pragma once

#include <cstdint>
#include <string>

// What the editor's broker agent needs from whoever shows it: the window
// implements it with message boxes and the status bar, the command-line tool
// with lines on standard error.
class BrokerAgentHost {
public:
    virtual ~BrokerAgentHost() = default;
    // A message box without owner, with an OK button.
    virtual void showMessage(const std::string& caption, const std::string& text) = 0;
    // The connection failed or ended: the main window is repainted.
    virtual void repaintMainWindow() = 0;
    // "Doing#: %d Total Jobs#: %d" of the status bar.
    virtual void setJobCounters(int doing, int total) = 0;
    // Connected, disconnected, logged in or out: command states may change.
    virtual void connectionStateChanged() = 0;
    // A message of a job (JMSG), for whoever shows hand-made jobs; after
    // the search heard it.
    virtual void jobMessage(std::int32_t /*jobId*/, const std::string& /*message*/) { }
};
