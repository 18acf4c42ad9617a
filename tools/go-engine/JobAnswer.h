#pragma once

#include "Bitboard.h"
#include "Colour.h"

#include <optional>
#include <string>

namespace go_engine {

// What the engine answers to a job; formatAnswer() writes it as the one
// result line the editor reads.
struct JobAnswer {
    Colour colour = Colour::Black; // the side to move, who plays the move
    int point = kPassPoint;
    double winRate = 0; // for the side to move
    int childWin = 0; // CWIN: 1 proven win for the side to move, 2 proven loss, 0 undecided
    bool last = false; // nothing else is left to try after the ignored moves and this one
    Bitboard legalHere = 0; // legal moves at the job's position (bit x + 7y, pass bit 49)
    Bitboard legalAfter = 0; // legal moves after this move
    std::optional<bool> hasCycle; // the answer to DO_CHECK_CYCLE, when asked
    // LOOP: the cycle the move closes (LoopReport.h), when it closes one.
    std::optional<std::string> loop;
    // Relevance zones of a White win (StaticEvaluator.h whiteWinZone): RRZONE
    // for the job's position, CRZONE for the position after the move. Sent
    // only when the board proves the win by itself.
    std::optional<Bitboard> jobZone;
    std::optional<Bitboard> childZone;
};

// "B[CD] WR[0.6250] CWIN[0] LAST[0] CLEGALBITMAP[...] RLEGALBITMAP[...]", then
// " LOOP[...]", " RRZONEBITMAP[...]", " CRZONEBITMAP[...]" when known, and
// " HAS_CYCLE[TRUE]" or " HAS_CYCLE[FALSE]" for a cycle check. The colour
// letter is character 0 and the point letters characters 2 and 3 ("@@" for a
// pass); bitmaps are decimal.
std::string formatAnswer(const JobAnswer& answer);

} // namespace go_engine
