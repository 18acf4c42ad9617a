/*
 * Adapts the document to command routing: the ids it handles come from the document's command
 * table, while the state and the execution of a command are asked of the document itself.
 */
#pragma once

#include "document/CBaseEditorDoc.h"
#include "ui/common/CommandTarget.h"

// Routes the commands the document registered to it.
class DocumentCommandTarget : public CommandTarget {
public:
    explicit DocumentCommandTarget(CBaseEditorDoc& document)
        : document_(document)
    {
    }

    bool handlesCommand(int id) const override { return document_.commands().handles(id); }
    CommandState commandState(int id) const override { return document_.commandState(id); }
    void runCommand(int id) override { document_.executeCommand(id); }

private:
    CBaseEditorDoc& document_;
};
