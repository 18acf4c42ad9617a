#pragma once

#include "record/MarkTags.h"

#include <optional>
#include <string>

// What the symbol input needs from the window that shows the board: the text
// the user typed for a symbol and a colour chooser. The window layer
// implements it; tests script it.
class SymbolInputHost {
public:
    virtual ~SymbolInputHost() = default;
    // The text of the symbol box, in the record's code page.
    virtual std::string symbolText() = 0;
    // Offers the colour chooser preset with initial; nothing when cancelled.
    virtual std::optional<MarkColour> chooseColour(MarkColour initial) = 0;
};
