#include "board/BoardPoint.h"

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
