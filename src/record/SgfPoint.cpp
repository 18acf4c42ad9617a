#include "record/SgfPoint.h"

namespace {

constexpr int kLettersPerCase = 26;

char letterOf(int value)
{
    return value < kLettersPerCase ? static_cast<char>('a' + value)
                                   : static_cast<char>('A' + value - kLettersPerCase);
}

} // namespace

int sgfCoordinate(char letter, int boardSize)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A' + (boardSize > kLettersPerCase ? kLettersPerCase : 0);
    return -1;
}

std::optional<SgfPoint> parseSgfPoint(std::string_view text, int boardSize)
{
    if (text.size() != 2)
        return std::nullopt;
    const int x = sgfCoordinate(text[0], boardSize);
    const int y = sgfCoordinate(text[1], boardSize);
    if (x < 0 || y < 0)
        return std::nullopt;
    return SgfPoint {x, y};
}

std::string sgfPointLetters(int x, int y)
{
    if (x < 0 || y < 0 || x >= 2 * kLettersPerCase || y >= 2 * kLettersPerCase)
        return {};
    return {letterOf(x), letterOf(y)};
}
