#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>

// "JobReplay.ini": options of the replay window. Every key is a cached value:
// read on first use, written only after it was assigned. Bools are "0"/"1",
// lists are read with splitIniList and written with joinIniList.
class ReplaySettingsIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "JobReplay.ini";

    explicit ReplaySettingsIni(const std::filesystem::path& folder);
    ~ReplaySettingsIni() override;

    // Writes the values assigned since they were last written.
    bool save();

    // Section "General".
    Value defaultMode;
    Value saveModeOnExit;
    Value changeCurrentNode;
    Value logDatabasePath;
    Value saveGeneralOptionsOnExit;
    // Section "ConsoleOutput".
    Value outputMode;
    Value showTimestamp;
    Value saveOutputLevelOnExit;
    Value outputLevels;
    Value outputSendEvents;
    Value outputRecvEvents;
    Value saveOutputOptionsOnExit;
    // Section "GroupVisibility".
    Value hiddenGroups;
    Value saveVisibilityOnExit;
};
