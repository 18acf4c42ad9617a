#pragma once

#include "board/CommandIds.h"
#include "board/SymbolInputHost.h"
#include "record/MarkTags.h"
#include "record/Node.h"

#include <map>

// The symbol input of a board view: which kinds of mark a click places, in
// which colours, and the placing itself. Marks go into the node's SYM (text
// in a colour) and BG (coloured box) tags.
class SymbolHandler {
public:
    // What one click did.
    struct Placement {
        // A mark was added or removed.
        bool changed = false;
        // The symbol text was not placed because it contains a comma, which
        // the SYM layout uses to separate the text from its colour.
        bool textRejected = false;
    };

    // host must outlive the handler.
    explicit SymbolHandler(SymbolInputHost& host);

    // Runs the command's operation (board/CommandIds.h); an unknown number only writes "error!\n"
    // to the debug console. Every known command is echoed there.
    void onCommand(int command);
    // Sets checked to the flag of one of the four toggles and returns true;
    // any other number writes "error!\n" and returns false.
    bool onUpdate(int command, bool& checked) const;

    // A click in symbol mode at (x, y) on a width by height board: a SYM
    // mark with the symbol text (text input on, text not empty) and a BG
    // mark (background input on), each only while "Extension" is shown.
    // A mark already at the point is removed instead (see addMark). Points
    // off the board place nothing.
    Placement placeMark(int width, int height, int x, int y, BaseNode* node);

    // A file is being opened: marks are shown, colour picking ends and the
    // colours return to black text on white boxes.
    void resetForFile();

    bool extensionShown() const { return extensionShown_; }
    bool textInput() const { return textInput_; }
    bool backgroundInput() const { return backgroundInput_; }
    bool symbolMode() const { return symbolMode_; }
    bool pickingTextColour() const { return pickingTextColour_; }
    bool pickingBackgroundColour() const { return pickingBackgroundColour_; }
    MarkColour textColour() const { return textColour_; }
    MarkColour backgroundColour() const { return backgroundColour_; }

private:
    static constexpr MarkColour kWhite = markColour(255, 255, 255);

    void toggleTextInput() { textInput_ = !textInput_; }
    void toggleBackgroundInput() { backgroundInput_ = !backgroundInput_; }
    void toggleSymbolMode() { symbolMode_ = !symbolMode_; }
    void toggleExtensionShown() { extensionShown_ = !extensionShown_; }
    void pickTextColour() { pickColour(pickingTextColour_, textColour_); }
    void pickBackgroundColour() { pickColour(pickingBackgroundColour_, backgroundColour_); }
    void pickColour(bool& picking, MarkColour& colour);

    SymbolInputHost& host_;
    bool extensionShown_ = false;
    bool textInput_ = false;
    bool backgroundInput_ = false;
    bool symbolMode_ = false;
    bool pickingTextColour_ = false;
    bool pickingBackgroundColour_ = false;
    MarkColour textColour_ = 0;
    MarkColour backgroundColour_ = kWhite;
    std::map<int, void (SymbolHandler::*)()> commandMap_;
    std::map<int, bool SymbolHandler::*> updateMap_;
};
