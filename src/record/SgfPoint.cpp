/*
 * Converts between board coordinates and SGF point letters: lowercase letters for the first
 * kSgfLettersPerCase values, uppercase after them. Parsing checks each letter against the board
 * size through sgfCoordinate. Writing accepts values below twice kSgfLettersPerCase.
 */
#include "record/SgfPoint.h"

#include <algorithm>

namespace {

char letterOf(int value)
{
    // Value kSgfLettersPerCase + 1 gives 'B'.
    return value < kSgfLettersPerCase ? static_cast<char>('a' + value)
                                      : static_cast<char>('A' + value - kSgfLettersPerCase);
}

} // namespace

std::optional<SgfPoint> parseSgfPoint(std::string_view text, int boardSize)
{
    if (text.size() != 2)
        return std::nullopt;
    const int x = sgfCoordinate(text[0], boardSize);
    const int y = sgfCoordinate(text[1], boardSize);
    // sgfCoordinate signals a letter it rejects with a negative value.
    if (x < 0 || y < 0)
        return std::nullopt;
    return SgfPoint {x, y};
}

std::vector<SgfPoint> parseSgfPointList(std::string_view text, int boardSize)
{
    // "x1y1:x2y2" is a compressed list: every point of the rectangle, corners included, in either
    // order. "ba:ab" gives (0,0), (0,1), (1,0), (1,1), with x in the outer loop.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        if (auto point = parseSgfPoint(text, boardSize))
            return {*point};
        return {};
    }
    const auto from = parseSgfPoint(text.substr(0, colon), boardSize);
    const auto to = parseSgfPoint(text.substr(colon + 1), boardSize);
    // One bad corner empties the whole list, just as a single bad point does.
    if (!from || !to)
        return {};
    std::vector<SgfPoint> points;
    for (int x = std::min(from->x, to->x); x <= std::max(from->x, to->x); ++x)
        for (int y = std::min(from->y, to->y); y <= std::max(from->y, to->y); ++y)
            points.push_back({x, y});
    return points;
}

std::string sgfPointLetters(int x, int y)
{
    char letters[2];
    // Returns an empty string for coordinates that have no letters.
    if (!writeSgfPointLetters(x, y, letters))
        return {};
    return {letters[0], letters[1]};
}

bool writeSgfPointLetters(int x, int y, char* out)
{
    // out must hold two chars. No terminating zero is written.
    if (x < 0 || y < 0 || x >= 2 * kSgfLettersPerCase || y >= 2 * kSgfLettersPerCase)
        return false;
    out[0] = letterOf(x);
    out[1] = letterOf(y);
    return true;
}
