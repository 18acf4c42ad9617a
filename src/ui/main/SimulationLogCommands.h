#pragma once

#include "ui/common/CommandTarget.h"

class FrameDialogs;
class GoEditorDoc;
class QWidget;

// "Open Go AI log file" (kOpenSimulationLog): chooses a Go engine simulation log and
// hands it to the document's viewer, which grows the logged search in the
// tree. The viewer's other commands are the document's.
class SimulationLogCommands : public CommandTarget {
public:
    // Everything given must outlive the commands.
    SimulationLogCommands(GoEditorDoc& document, FrameDialogs& dialogs, QWidget* parent);

    bool handlesCommand(int id) const override;
    CommandState commandState(int) const override { return {true, false}; }
    void runCommand(int id) override;

private:
    GoEditorDoc& document_;
    FrameDialogs& dialogs_;
    QWidget* parent_;
};
