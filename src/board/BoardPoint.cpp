/*
 * Converts between SgfPoint and BoardPoint by copying x and y; which texts and points are valid is
 * left to parseSgfPoint, parseSgfPointList and sgfPointLetters.
 */
#include "board/BoardPoint.h"

#include "record/SgfPoint.h"

std::optional<BoardPoint> parseSetupPoint(std::string_view text, int boardSize)
{
    auto point = parseSgfPoint(text, boardSize);
    if (!point)
        return std::nullopt;
    return BoardPoint {point->x, point->y};
}

std::vector<BoardPoint> parsePointList(std::string_view text, int boardSize)
{
    std::vector<BoardPoint> points;
    for (const SgfPoint& point : parseSgfPointList(text, boardSize))
        points.push_back({point.x, point.y});
    return points;
}

std::string sgfPointText(BoardPoint point)
{
    return sgfPointLetters(point.x, point.y);
}
