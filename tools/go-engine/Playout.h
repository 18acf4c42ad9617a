#pragma once

#include "Colour.h"
#include "EngineBoard.h"
#include "FastRandom.h"

namespace go_engine {

// Longest random continuation; a game still running then is scored as it stands.
inline constexpr int kPlayoutMoveLimit = 3 * kPointCount;

// Who wins the finished game on this board: Black when its area exceeds
// White's by more than komi (an exact tie goes to White).
inline Colour areaWinner(const EngineBoard& board, double komi)
{
    return board.areaDifference() > komi ? Colour::Black : Colour::White;
}

// Plays random moves from the board to the end of the game and returns the
// winner. Neither side fills its own real eyes; a side without another move
// passes, and two passes in a row end the game. `passesInARow` is how many of
// the moves just before were passes (0 or 1). Ko is simple ko only.
Colour playRandomGame(EngineBoard board, Colour toMove, int passesInARow, double komi, FastRandom& random);

} // namespace go_engine
