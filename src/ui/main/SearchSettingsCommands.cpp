/*
 * Opens a modal settings dialog for the chosen command: the BFS dialog works on bfsIni(), and both
 * the MCTS dialog and the performance dialog work on the same goMctsIni() object.
 */
#include "ui/main/SearchSettingsCommands.h"

#include "config/IniSettings.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/BfsIniDialog.h"
#include "ui/dialogs/GoMctsIniDialog.h"
#include "ui/dialogs/GoMctsPerformanceDialog.h"

using namespace CommandId;

SearchSettingsCommands::SearchSettingsCommands(QWidget* parent)
    : parent_(parent)
{
}

bool SearchSettingsCommands::handlesCommand(int id) const
{
    return id == kBfsSettings || id == kMctsSettings || id == kPerformanceSettings;
}

void SearchSettingsCommands::runCommand(int id)
{
    switch (id) {
    case kBfsSettings: {
        BfsIniDialog dialog(bfsIni(), parent_);
        // The dialog's result is not examined; the dialog is destroyed when the case block ends.
        dialog.exec();
        break;
    }
    case kMctsSettings: {
        GoMctsIniDialog dialog(goMctsIni(), parent_);
        dialog.exec();
        break;
    }
    case kPerformanceSettings: {
        GoMctsPerformanceDialog dialog(goMctsIni(), parent_);
        dialog.exec();
        break;
    }
    default:
        break;
    }
}
