#pragma once

#include "Bitboard.h"
#include "Colour.h"

#include <cstddef>

namespace go_engine {

enum class PlayResult : std::uint8_t { Ok, Occupied, Suicide, Ko };

// The stones of a position; two boards with the same stones are the same
// position for positional superko, whoever is to move.
struct Stones {
    Bitboard black = 0;
    Bitboard white = 0;
    bool operator==(const Stones&) const = default;
};

struct StonesHash {
    std::size_t operator()(const Stones& stones) const
    {
        return static_cast<std::size_t>(
            stones.black * 0x9E3779B97F4A7C15ull ^ (stones.white + 0x632BE59BD9B4E019ull));
    }
};

// A 7 x 7 Go board with captures, suicide and simple ko. Positional superko
// needs the history of the line and is checked by the callers that have it.
class EngineBoard {
public:
    Bitboard stonesOf(Colour colour) const { return colour == Colour::Black ? stones.black : stones.white; }
    Bitboard occupied() const { return stones.black | stones.white; }
    Bitboard empty() const { return kFullBoard & ~occupied(); }
    const Stones& position() const { return stones; }
    // The point that `colour` may not take back at once, or -1.
    int koPointFor(Colour colour) const { return colour == koVictim ? ko : -1; }

    // A stone of `colour` on `point` (0..48), or a pass for kPassPoint. The
    // board is unchanged unless the result is Ok.
    PlayResult play(Colour colour, int point);

    // The empty points that are a real eye of `colour`: every neighbour is its
    // stone, and at most one diagonal (none on the edge) is the opponent's.
    Bitboard eyesOf(Colour colour) const;

    // Tromp-Taylor area: stones plus the empty regions that reach only one
    // colour. Returns Black's area minus White's.
    int areaDifference() const;

private:
    void setStones(Colour colour, Bitboard mask);

    Stones stones;
    int ko = -1;
    Colour koVictim = Colour::Black;
};

} // namespace go_engine
