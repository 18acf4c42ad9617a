#pragma once

#include "Colour.h"
#include "EngineBoard.h"

#include <optional>

namespace go_engine {

// Stones that can never be captured, even if their owner always passes
// (Benson's unconditional life).
Bitboard unconditionallyAlive(const EngineBoard& board, Colour colour);

// The winner under best play when the board alone decides it, whoever is to
// move and whatever the history; nullopt when it does not. Two cases:
//  - unconditionally alive stones stay to the end, so they bound the final
//    area difference; when the bound settles the komi the game is decided
//    (with komi 48.5 one living White stone is a White win);
//  - every chain is unconditionally alive and every empty point is a lone
//    eye of one colour: no move can change the area any more, so the present
//    area decides.
std::optional<Colour> staticWinner(const EngineBoard& board, double komi);

} // namespace go_engine
