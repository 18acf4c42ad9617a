#pragma once

#include "Colour.h"
#include "EngineBoard.h"

#include <optional>

namespace go_engine {

// Benson's unconditional life: the stones of a colour that can never be
// captured, even if their owner always passes, and their vital regions
// (connected points without a stone of that colour, bordered only by living
// chains, whose empty points are all liberties of one of them). The stones
// and those regions prove the life on their own: any board with the same
// contents there has these stones unconditionally alive too, whatever
// stands elsewhere and whoever moves.
struct UnconditionalLife {
    Bitboard stones = 0;
    Bitboard regions = 0;
};
UnconditionalLife unconditionalLife(const EngineBoard& board, Colour colour);
Bitboard unconditionallyAlive(const EngineBoard& board, Colour colour);

// A relevance zone of a White win decided by unconditional life alone:
// White's living stones and their regions, when those stones by themselves
// keep Black's area from beating the komi (with komi 48.5 one living stone
// does). Every board that agrees with this one on the zone is a White win,
// whoever is to move and whatever the rest of the board holds; nothing when
// the board does not show such a win.
std::optional<Bitboard> whiteWinZone(const EngineBoard& board, double komi);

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
