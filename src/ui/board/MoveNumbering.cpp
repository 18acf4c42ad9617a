/*
 * Reads the first numbered move from the box text and maps each move number to the number its
 * stone shows.
 */
#include "ui/board/MoveNumbering.h"

#include "base/Numbers.h"

#include <climits>

int MoveNumbering::firstNumberedMove(std::string_view boxText)
{
    const std::int64_t value = leadingInt(boxText);
    if (value < 1)
        return 0;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::optional<int> MoveNumbering::shownNumber(int moveNumber) const
{
    if (first_ < 1 || moveNumber < first_)
        return std::nullopt;
    // With K = 10, move 12 shows 3 when renumbering and 12 otherwise.
    return renumber_ ? moveNumber - first_ + 1 : moveNumber;
}
