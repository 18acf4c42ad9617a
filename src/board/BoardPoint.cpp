#include "board/BoardPoint.h"

#include <algorithm>

namespace {

int setupCoordinate(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

char sgfCoordinate(int value)
{
    return value < 26 ? static_cast<char>('a' + value) : static_cast<char>('A' + value - 26);
}

} // namespace

std::optional<BoardPoint> parseSetupPoint(std::string_view text)
{
    if (text.size() != 2)
        return std::nullopt;
    int x = setupCoordinate(text[0]);
    int y = setupCoordinate(text[1]);
    if (x < 0 || y < 0)
        return std::nullopt;
    return BoardPoint {x, y};
}

std::vector<BoardPoint> parsePointList(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        if (auto point = parseSetupPoint(text))
            return {*point};
        return {};
    }
    const auto first = parseSetupPoint(text.substr(0, colon));
    const auto last = parseSetupPoint(text.substr(colon + 1));
    if (!first || !last)
        return {};
    std::vector<BoardPoint> points;
    for (int y = std::min(first->y, last->y); y <= std::max(first->y, last->y); ++y)
        for (int x = std::min(first->x, last->x); x <= std::max(first->x, last->x); ++x)
            points.push_back({x, y});
    return points;
}

std::optional<BoardPoint> parseMarkPoint(std::string_view text)
{
    if (text.size() != 2)
        return std::nullopt;
    int x = static_cast<unsigned char>(text[0]) - 'A';
    int y = static_cast<unsigned char>(text[1]) - 'A';
    if (x < 0 || y < 0)
        return std::nullopt;
    return BoardPoint {x, y};
}

std::string sgfPointText(BoardPoint point)
{
    if (point.x < 0 || point.y < 0 || point.x >= kMaxBoardSize || point.y >= kMaxBoardSize)
        return {};
    return {sgfCoordinate(point.x), sgfCoordinate(point.y)};
}
