/*
 * Declares the fourteen replay window options as cached values in three sections. It writes back
 * those assigned since the last write, both on save() and on destruction.
 */
#include "config/ReplaySettingsIni.h"

// Each member gets its section, key and default here. Members are initialised in declaration
// order, which this list follows.
ReplaySettingsIni::ReplaySettingsIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
    , defaultMode(value("General", "DefaultMode", "LOG"))
    , saveModeOnExit(value("General", "SaveModeOnExit", 0))
    , changeCurrentNode(value("General", "ChangeCurrentNode", 0))
    , logDatabasePath(value("General", "LogDatabasePath", ""))
    , saveGeneralOptionsOnExit(value("General", "SaveGeneralOptionsOnExit", 1))
    , outputMode(value("ConsoleOutput", "OutputMode", "GUI"))
    , showTimestamp(value("ConsoleOutput", "ShowTimestamp", 0))
    , saveOutputLevelOnExit(value("ConsoleOutput", "SaveOutputLevelOnExit", 0))
    , outputLevels(value("ConsoleOutput", "OutputLevels", "ERROR|INFO"))
    , outputSendEvents(value("ConsoleOutput", "OutputSendEvents", "SJ|AJ|SJI|SW"))
    , outputRecvEvents(value("ConsoleOutput", "OutputRecvEvents", "OAW|OM|OJAD|OJD"))
    , saveOutputOptionsOnExit(value("ConsoleOutput", "SaveOutputOptionsOnExit", 1))
    , hiddenGroups(value("GroupVisibility", "HiddenGroups", ""))
    , saveVisibilityOnExit(value("GroupVisibility", "SaveVisibilityOnExit", 1))
{
}

ReplaySettingsIni::~ReplaySettingsIni()
{
    save();
}

bool ReplaySettingsIni::save()
{
    // A member missing from this list would never be written, so a new key must be added both here
    // and in the constructor.
    return writeDirtyValues(
        {&defaultMode, &saveModeOnExit, &changeCurrentNode, &logDatabasePath, &saveGeneralOptionsOnExit,
            &outputMode, &showTimestamp, &saveOutputLevelOnExit, &outputLevels, &outputSendEvents,
            &outputRecvEvents, &saveOutputOptionsOnExit, &hiddenGroups, &saveVisibilityOnExit});
}
