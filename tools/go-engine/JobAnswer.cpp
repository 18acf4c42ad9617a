/*
 * Formats a JobAnswer as one answer line. It always gives the move, the win rate to four places,
 * CWIN, LAST and both legal-move bitmaps, then LOOP, the zones and HAS_CYCLE only when they are
 * set.
 */
#include "JobAnswer.h"

#include "MoveText.h"
#include "base/Numbers.h"

namespace go_engine {

std::string formatAnswer(const JobAnswer& answer)
{
    std::string line;
    line += colourLetter(answer.colour);
    line += "[" + pointLetters(answer.point) + "]";
    line += " WR[" + formatFixed(answer.winRate, 4) + "]";
    line += " CWIN[" + formatInt(answer.childWin) + "]";
    line += answer.last ? " LAST[1]" : " LAST[0]";
    line += " CLEGALBITMAP[" + formatUnsigned(answer.legalHere) + "]";
    line += " RLEGALBITMAP[" + formatUnsigned(answer.legalAfter) + "]";
    // Unset optional fields are left out completely rather than printed empty.
    if (answer.loop)
        line += " LOOP[" + *answer.loop + "]";
    if (answer.jobZone)
        line += " RRZONEBITMAP[" + formatUnsigned(*answer.jobZone) + "]";
    if (answer.childZone)
        line += " CRZONEBITMAP[" + formatUnsigned(*answer.childZone) + "]";
    if (answer.hasCycle)
        line += *answer.hasCycle ? " HAS_CYCLE[TRUE]" : " HAS_CYCLE[FALSE]";
    return line;
}

} // namespace go_engine
