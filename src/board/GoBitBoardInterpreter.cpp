/*
 * Shows a value as a 9 by 9 grid of '0' and '1', with CRLF before each row. It cannot convert
 * back, and it names only the LM and RZ tags.
 */
#include "board/GoBitBoardInterpreter.h"

namespace {

constexpr int kSide = 9;

} // namespace

std::string GoBitBoardInterpreter::toDisplay(const std::string& value) const
{
    std::string text;
    text.reserve(kSide * (kSide + 2));
    for (std::size_t row = 0; row < kSide; ++row) {
        text += "\r\n";
        for (std::size_t column = 0; column < kSide; ++column) {
            const std::size_t index = row * kSide + column;
            // Any character other than '1', and any cell past the value's end, shows as '0', so a
            // short value still gives 81 cells.
            text += index < value.size() && value[index] == '1' ? '1' : '0';
        }
    }
    return text;
}

bool GoBitBoardInterpreter::fromDisplay(const std::string&, std::string&) const
{
    return false;
}

std::string GoBitBoardInterpreter::describe(const std::string& id) const
{
    if (id == "LM")
        return "Legal Move";
    if (id == "RZ")
        return "Relative Zone";
    return {};
}
