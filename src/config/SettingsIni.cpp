/*
 * Declares the auto-save interval, four tool window rectangles and the replay dialog's default
 * width as cached values. Assigned values are written back on save() and on destruction.
 */
#include "config/SettingsIni.h"

SettingsIni::SettingsIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
    , autoSaveTime(value("EditorSettings", "Auto save time", 30))
    , consoleDialog(rect("ConsoleDialog", 10, 10, 300, 300))
    , nodeInformationDialog(rect("NodeInformationDialog", 10, 10, 300, 500))
    , tagDialog(rect("TagDialog", 10, 10, 300, 300))
    , replayDialog(rect("ReplayDialog", 0, 0, 1024, 768))
    , replayDialogWidthDefault(value("ReplayDialog", "WidthDefault", 1024))
{
}

SettingsIni::~SettingsIni()
{
    save();
}

bool SettingsIni::save()
{
    // Each rectangle contributes its four values; one left out here would never be written.
    return writeDirtyValues({&autoSaveTime, &consoleDialog.left, &consoleDialog.top, &consoleDialog.width,
        &consoleDialog.height, &nodeInformationDialog.left, &nodeInformationDialog.top,
        &nodeInformationDialog.width, &nodeInformationDialog.height, &tagDialog.left, &tagDialog.top,
        &tagDialog.width, &tagDialog.height, &replayDialog.left, &replayDialog.top, &replayDialog.width,
        &replayDialog.height, &replayDialogWidthDefault});
}

SettingsIni::ToolWindowRect* SettingsIni::toolWindowRect(std::string_view section)
{
    // These names must match the sections passed to rect() in the constructor, so callers get the
    // same values the constructor bound.
    if (section == "ConsoleDialog")
        return &consoleDialog;
    if (section == "NodeInformationDialog")
        return &nodeInformationDialog;
    if (section == "TagDialog")
        return &tagDialog;
    if (section == "ReplayDialog")
        return &replayDialog;
    return nullptr;
}

SettingsIni::ToolWindowRect SettingsIni::rect(
    std::string_view section, int left, int top, int width, int height)
{
    // Uses the keys "Left", "Top", "Width" and "Height" in the window's section; for
    // "ConsoleDialog" the defaults are 10, 10, 300 and 300.
    return ToolWindowRect {value(section, "Left", left), value(section, "Top", top),
        value(section, "Width", width), value(section, "Height", height)};
}
