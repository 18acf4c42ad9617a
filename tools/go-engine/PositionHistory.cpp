/*
 * Finds legal moves by playing each empty point on a copy of the board. It keeps only the moves
 * the board accepts whose result is not already in the history.
 */
#include "PositionHistory.h"

namespace go_engine {

Bitboard legalMoves(const EngineBoard& board, Colour toMove, int passesInARow, const PositionHistory& history)
{
    if (passesInARow >= 2)
        return 0;
    // The pass is legal whenever the game is still on.
    Bitboard legal = kPassBit;
    for (Bitboard rest = board.empty(); rest; rest &= rest - 1) {
        int point = lowestPoint(rest);
        EngineBoard after = board;
        if (after.play(toMove, point) == PlayResult::Ok && !history.contains(after.position()))
            legal |= pointBit(point);
    }
    return legal;
}

} // namespace go_engine
