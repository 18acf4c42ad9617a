#pragma once

#include "document/DocumentCommands.h"

// Something that handles commands by number: a view, the document, the main
// frame, the application. The command registry asks its targets in order and
// the first that handles a number gets it.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool handlesCommand(int id) const = 0;
    // Only asked for numbers the target handles.
    virtual CommandState commandState(int id) const = 0;
    // Only called for numbers the target handles while they are enabled.
    virtual void runCommand(int id) = 0;
};
