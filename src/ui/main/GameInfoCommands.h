#pragma once

#include "ui/common/CommandTarget.h"

class CBaseMainFrame;
class CBaseEditorDoc;

// The game information dialog (kGameInfo) over the root's properties: shown
// in every mode, its changes written to the record only in edit mode, as one
// tag edit of the root.
class GameInfoCommands : public CommandTarget {
public:
    // Both must outlive the commands.
    GameInfoCommands(CBaseEditorDoc& document, CBaseMainFrame& frame);

    bool handlesCommand(int id) const override;
    CommandState commandState(int) const override { return {true, false}; }
    void runCommand(int id) override;

private:
    void editGameInfo();

    CBaseEditorDoc& document_;
    CBaseMainFrame& frame_;
};
