/*
 * Rebuilds a job's position by playing PATH from the empty board, checking each move against the
 * board rules and positional superko; the first illegal move is named in the error.
 */
#include "GamePosition.h"

#include "MoveText.h"
#include "base/Numbers.h"

namespace go_engine {

namespace {

const char* reasonText(PlayResult result)
{
    switch (result) {
    case PlayResult::Occupied:
        return "the point is taken";
    case PlayResult::Suicide:
        return "it is suicide";
    case PlayResult::Ko:
        return "it retakes a ko at once";
    case PlayResult::Ok:
        break;
    }
    // Reached only for Ok, which replayPath reports as illegal only when the position was seen
    // before.
    return "it repeats an earlier position";
}

} // namespace

bool replayPath(const std::vector<PathMove>& path, GamePosition& position, std::string& error)
{
    position = GamePosition {};
    position.history.add(position.board.position());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const PathMove& move = path[i];
        PlayResult result = position.board.play(move.colour, move.point);
        // Passes are exempt, since a pass leaves the position as it was. The empty start position
        // is in history, so any other move that recreates it is refused.
        bool repeats = result == PlayResult::Ok && move.point != kPassPoint
            && position.history.contains(position.board.position());
        if (result != PlayResult::Ok || repeats) {
            error = "PATH move " + formatInt(static_cast<std::int64_t>(i + 1)) + " "
                + colourLetter(move.colour) + "[" + pointLetters(move.point)
                + "] is illegal: " + reasonText(result);
            return false;
        }
        position.history.add(position.board.position());
        position.passesInARow = move.point == kPassPoint ? position.passesInARow + 1 : 0;
    }
    // The side to move follows from the last move's colour, not from the move count, and an empty
    // path starts with Black.
    position.toMove = path.empty() ? Colour::Black : opponent(path.back().colour);
    return true;
}

} // namespace go_engine
