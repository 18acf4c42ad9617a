#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>
#include <string_view>

// "EditorSettings.ini": the auto-save interval and the rectangles of the tool
// windows. Every key is a cached value: read on first use, written only after
// it was assigned.
class SettingsIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "EditorSettings.ini";

    // A tool window's outer rectangle in screen pixels, in the section named
    // after the window.
    struct ToolWindowRect {
        Value left;
        Value top;
        Value width;
        Value height;
    };

    explicit SettingsIni(const std::filesystem::path& folder);
    ~SettingsIni() override;

    // Writes the values assigned since they were last written.
    bool save();

    // The rectangle kept in the section of that name, or null for another name.
    ToolWindowRect* toolWindowRect(std::string_view section);

    // Section "EditorSettings": the auto-save interval in seconds.
    Value autoSaveTime;
    ToolWindowRect consoleDialog;
    ToolWindowRect nodeInformationDialog;
    ToolWindowRect tagDialog;
    ToolWindowRect replayDialog;
    // Section "ReplayDialog".
    Value replayDialogWidthDefault;

private:
    ToolWindowRect rect(std::string_view section, int left, int top, int width, int height);
};
