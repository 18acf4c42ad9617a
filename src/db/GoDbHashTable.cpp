/*
 * Pins the key table to a 7 x 7 board and judges freedom by its own board.
 */
#include "db/GoDbHashTable.h"

GoDbHashTable::GoDbHashTable()
    : DBHashTable(kBoardSize)
{
}

bool GoDbHashTable::isFree(BoardPoint point, int colour) const
{
    if (!PositionKeyCalculator::isFree(point, colour))
        return false;
    return point.isPass() || board_.stoneAt(point.x, point.y) == 0;
}
