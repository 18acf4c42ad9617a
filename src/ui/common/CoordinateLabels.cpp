/*
 * Builds the board's column letters, which skip I, and its row numbers, which count up from the
 * bottom line.
 */
#include "ui/common/CoordinateLabels.h"

#include <cstdio>

std::string columnLabel(int column)
{
    if (column < 8)
        return std::string(1, static_cast<char>('A' + column));
    if (column < 25)
        return std::string(1, static_cast<char>('J' + column - 8));
    return std::string(1, static_cast<char>('0' + column - 25));
}

std::string rowLabel(int boardSize, int lineFromTop)
{
    char text[16];
    // On 19 lines the top row reads "19" and the bottom row " 1".
    std::snprintf(text, sizeof text, "%2d", boardSize - lineFromTop);
    return text;
}
