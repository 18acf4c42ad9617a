/*
 * Converts between two-letter point texts and point numbers x + 7y, e.g. "DC" and 17. pointLetters
 * writes upper case only, so its text reads back to the same point.
 */
#include "MoveText.h"

namespace go_engine {

namespace {

std::optional<int> coordinate(char letter)
{
    if (letter >= 'A' && letter < 'A' + kBoardSize)
        return letter - 'A';
    if (letter >= 'a' && letter < 'a' + kBoardSize)
        return letter - 'a';
    return std::nullopt;
}

} // namespace

std::optional<int> parsePoint(std::string_view letters)
{
    // Checked before the size test, so "" is read as a pass rather than refused.
    if (letters.empty() || letters == "@@")
        return kPassPoint;
    if (letters.size() != 2)
        return std::nullopt;
    std::optional<int> x = coordinate(letters[0]);
    std::optional<int> y = coordinate(letters[1]);
    if (!x || !y)
        return std::nullopt;
    return *x + kBoardSize * *y;
}

std::string pointLetters(int point)
{
    if (point == kPassPoint)
        return "@@";
    return {static_cast<char>('A' + point % kBoardSize), static_cast<char>('A' + point / kBoardSize)};
}

} // namespace go_engine
