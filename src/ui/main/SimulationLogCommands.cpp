/*
 * Lets the user choose a simulation log through the frame dialogs and opens it in the document's
 * simulation log viewer.
 */
#include "ui/main/SimulationLogCommands.h"

#include "document/CommandIds.h"
#include "document/GoEditorDoc.h"
#include "document/simulation/GoSimulationLogViewer.h"
#include "ui/dialogs/FrameDialogs.h"

#include <QFile>

SimulationLogCommands::SimulationLogCommands(GoEditorDoc& document, FrameDialogs& dialogs, QWidget* parent)
    : document_(document)
    , dialogs_(dialogs)
    , parent_(parent)
{
}

bool SimulationLogCommands::handlesCommand(int id) const
{
    return id == CommandId::kOpenSimulationLog;
}

void SimulationLogCommands::runCommand(int id)
{
    if (id != CommandId::kOpenSimulationLog)
        return;
    // A cancelled choice opens nothing; the chosen name is converted to the local file-system
    // encoding before it becomes a path.
    if (auto chosen = dialogs_.chooseSimulationLog(parent_))
        document_.simulationLog().open(std::filesystem::path(QFile::encodeName(*chosen).toStdString()));
}
