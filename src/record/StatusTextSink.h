#pragma once

#include <string>

// Where the reader puts the texts it shows while reading (the players and
// the result, in panes 2, 3 and 4 of the main window's Go status bar).
class StatusTextSink {
public:
    virtual ~StatusTextSink() = default;
    virtual void setGoStatusPane(int pane, const std::string& text) = 0;
};
