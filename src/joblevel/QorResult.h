#pragma once

#include "board/BoardPoint.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace job_level {

// One loop that the engine found: the points of the moves around it (a
// pass is kPassPoint) and its depth.
struct QorLoop {
    std::vector<BoardPoint> points;
    int depth = 0;
    friend bool operator==(const QorLoop&, const QorLoop&) = default;
};

// The result line of a Go job, read into numbers. The line is the move's
// colour letter ("B" or "W"), a blank, the point as two letters ("A" + x,
// "A" + y, "@@" for a pass), then tags, each a name with its value in
// brackets: WR[0.61] CWIN[0] LAST[0] CLEGALBITMAP[...] RLEGALBITMAP[...]
// RRZONEBITMAP[...] CRZONEBITMAP[...] RWIN[...] LOOP[...] TWIN[TRUE]
// HAS_CYCLE[TRUE]. Bitmaps are decimal or "0x" hexadecimal, bit x + 7 * y
// for a point and bit 49 for the pass; only the first of several words
// joined by "_" is read, one word holding the 7 x 7 board.
struct QorResult {
    int colour = 0; // 0 black, 1 white
    BoardPoint point = kPassPoint;
    double winRate = 0;
    // The engine has nothing further to try at the job's position.
    bool last = false;
    // The new position's value (CWIN): 0 undecided, 1 black wins, 2 white wins.
    int childValue = 0;
    // The job's position's value (RWIN), by the same rule; not used.
    int rootValue = 0;
    std::optional<std::uint64_t> childLegal; // CLEGALBITMAP: legal moves at the job's position
    std::optional<std::uint64_t> resultLegal; // RLEGALBITMAP: legal moves after the move
    std::optional<std::uint64_t> rootZone; // RRZONEBITMAP
    std::optional<std::uint64_t> childZone; // CRZONEBITMAP
    // Sorted by depth, equal depths in their order in the text.
    std::vector<QorLoop> loops;
    bool twin = false;
};

// The result read from text; nothing when the text is not a result: its
// first character is not "B" or "W", its point is neither on the 7 x 7
// board nor a pass, or a number in it is malformed.
std::optional<QorResult> parseQorResult(std::string_view text);

// The value a "CWIN"/"RWIN" text gives for a result whose move was played
// by colour: "0" undecided; "1" a win for that colour; anything else a
// win for the other colour.
int winValueOf(std::string_view text, int colour);

} // namespace job_level
