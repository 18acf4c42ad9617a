#pragma once

#include "record/TagInterpreter.h"

#include <string>

// Shows the bit-board tags LM ("Legal Move") and RZ ("Relative Zone") in the
// tag pane. A value is a string of "0" and "1", one character per point of a
// 9 x 9 board in row order; it is shown as 9 lines of 9 characters, each line
// preceded by "\r\n", where a "1" stays "1" and any other or missing
// character shows as "0". The shown text is a picture, not an editable
// value: fromDisplay() refuses it and leaves the tag alone.
class GoBitBoardInterpreter : public BaseTagInterpreter {
public:
    std::string toDisplay(const std::string& value) const override;
    bool fromDisplay(const std::string& text, std::string& value) const override;
    std::string describe(const std::string& id) const override;
};
