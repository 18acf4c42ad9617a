#pragma once

#include "EngineBoard.h"

#include <unordered_map>

namespace go_engine {

// The positions that stood on the board so far on the line being examined,
// for positional superko: a stone may not recreate any of them. Positions are
// counted, so a line that leaves a position (remove) restores the set exactly.
class PositionHistory {
public:
    void add(const Stones& stones) { ++counts[stones]; }
    void remove(const Stones& stones)
    {
        auto found = counts.find(stones);
        if (--found->second == 0)
            counts.erase(found);
    }
    bool contains(const Stones& stones) const { return counts.count(stones) != 0; }

private:
    std::unordered_map<Stones, int, StonesHash> counts;
};

// The moves of `toMove` that are legal on the board after this history
// (kPassBit for the pass): no occupied point, no suicide, no ko recapture, no
// repetition of a position. After two passes in a row the game is over and
// nothing is legal.
Bitboard legalMoves(
    const EngineBoard& board, Colour toMove, int passesInARow, const PositionHistory& history);

} // namespace go_engine
