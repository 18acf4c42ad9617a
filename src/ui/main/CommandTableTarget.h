#pragma once

#include "document/DocumentCommands.h"
#include "ui/common/CommandTarget.h"

// Routes the commands of a command table kept outside the document (the
// job-level run control's) to it.
class CommandTableTarget : public CommandTarget {
public:
    // The table must outlive the target.
    explicit CommandTableTarget(const DocumentCommands& commands)
        : commands_(commands)
    {
    }

    bool handlesCommand(int id) const override { return commands_.handles(id); }
    CommandState commandState(int id) const override { return commands_.state(id); }
    void runCommand(int id) override { commands_.execute(id); }

private:
    const DocumentCommands& commands_;
};
