/*
 * Dispatches board-view commands through two maps built in the constructor: command ids to member
 * functions that toggle flags or pick colours, and toggle ids to the flag each one reports.
 * placeMark() reads those flags and colours to write SYM and BG marks, using the symbol text from
 * the host. The colour commands ask the host's chooser for a colour.
 */
#include "board/SymbolHandler.h"

#include "base/DebugConsole.h"

SymbolHandler::SymbolHandler(SymbolInputHost& host)
    : host_(host)
    , commandMap_ {
        {CommandId::kTextInput, &SymbolHandler::toggleTextInput},
        {CommandId::kBackgroundInput, &SymbolHandler::toggleBackgroundInput},
        {CommandId::kSymbolMode, &SymbolHandler::toggleSymbolMode},
        {CommandId::kExtensionShown, &SymbolHandler::toggleExtensionShown},
        {CommandId::kPickTextColour, &SymbolHandler::pickTextColour},
        {CommandId::kPickBackgroundColour, &SymbolHandler::pickBackgroundColour},
    }
    , updateMap_ {
        {CommandId::kTextInput, &SymbolHandler::textInput_},
        {CommandId::kBackgroundInput, &SymbolHandler::backgroundInput_},
        {CommandId::kSymbolMode, &SymbolHandler::symbolMode_},
        {CommandId::kExtensionShown, &SymbolHandler::extensionShown_},
    }
{
}

void SymbolHandler::onCommand(int command)
{
    // Both colour-pick commands are in commandMap_, so they run here.
    auto it = commandMap_.find(command);
    if (it == commandMap_.end()) {
        debugConsole() << "error!\n";
        return;
    }
    (this->*(it->second))();
    // The echo comes after the operation, so only commands that were carried out reach the
    // console.
    debugConsole() << static_cast<std::int32_t>(command) << "\n";
}

bool SymbolHandler::onUpdate(int command, bool& checked) const
{
    // The colour-pick commands have no entry in updateMap_, so this reports false for them.
    auto it = updateMap_.find(command);
    if (it == updateMap_.end()) {
        debugConsole() << "error!\n";
        return false;
    }
    checked = this->*(it->second);
    return true;
}

void SymbolHandler::pickColour(bool& picking, MarkColour& colour)
{
    // The picking flag is true only while chooseColour runs; a cancelled chooser leaves the colour
    // as it was.
    picking = !picking;
    // A second request while the chooser is open only closes the flag.
    if (!picking)
        return;
    if (auto chosen = host_.chooseColour(colour))
        colour = *chosen;
    picking = false;
}

SymbolHandler::Placement SymbolHandler::placeMark(int width, int height, int x, int y, BaseNode* node)
{
    Placement result;
    if (!node || x < 0 || y < 0 || x >= width || y >= height)
        return result;
    const std::string point = markPoint(x, y);
    // The SYM and BG checks are independent, so one click can place both marks, one of them or
    // neither.
    if (textInput_ && extensionShown_) {
        const std::string text = host_.symbolText();
        // A comma rejects only the text: the BG mark below is still placed. Empty text places
        // nothing and is not reported as rejected.
        if (text.find(',') != std::string::npos) {
            result.textRejected = true;
        } else if (!text.empty()) {
            addMark(node, "SYM", text + "," + colourText(textColour_), point);
            result.changed = true;
        }
    }
    if (backgroundInput_ && extensionShown_) {
        addMark(node, "BG", colourText(backgroundColour_), point);
        result.changed = true;
    }
    return result;
}

// The text, background and symbol-mode toggles keep their current values.
void SymbolHandler::resetForFile()
{
    extensionShown_ = true;
    pickingTextColour_ = false;
    textColour_ = 0;
    backgroundColour_ = kWhite;
}
