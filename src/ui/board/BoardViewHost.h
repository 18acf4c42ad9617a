#pragma once

#include "document/DocumentHost.h"

#include <QString>

class FrameDialogs;

// What the board view needs from the main frame: the tool-bar boxes it
// reads, the Go status bar it clears, and the frame's dialogs.
class BoardViewHost {
public:
    virtual ~BoardViewHost() = default;
    // The text of the tool-bar box of that command (kNumberingBox, kSymbolTextBox).
    virtual QString inputBoxText(int command) const = 0;
    virtual void clearStatusBar(StatusBar bar) = 0;
    virtual FrameDialogs& dialogs() = 0;
};
