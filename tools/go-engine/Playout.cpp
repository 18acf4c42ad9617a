/*
 * Plays one random game to its end and scores the final board by area.
 */
#include "Playout.h"

namespace go_engine {

Colour playRandomGame(EngineBoard board, Colour toMove, int passesInARow, double komi, FastRandom& random)
{
    for (int move = 0; move < kPlayoutMoveLimit && passesInARow < 2; ++move) {
        // Points the board refuses are dropped one by one until a move is played. When none are
        // left, the side passes.
        Bitboard candidates = board.empty() & ~board.eyesOf(toMove);
        bool played = false;
        while (candidates && !played) {
            int point = nthPoint(candidates, static_cast<int>(random.below(popCount(candidates))));
            played = board.play(toMove, point) == PlayResult::Ok;
            candidates &= ~pointBit(point);
        }
        if (!played)
            board.play(toMove, kPassPoint);
        passesInARow = played ? 0 : passesInARow + 1;
        toMove = opponent(toMove);
    }
    return areaWinner(board, komi);
}

} // namespace go_engine
