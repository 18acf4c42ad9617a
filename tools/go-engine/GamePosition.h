#pragma once

#include "EngineBoard.h"
#include "JobArguments.h"
#include "PositionHistory.h"

#include <string>
#include <vector>

namespace go_engine {

// The position at the end of a job's PATH, with what the rules need to go on
// from it: the side to move, the passes just played and every earlier position.
struct GamePosition {
    EngineBoard board;
    Colour toMove = Colour::Black;
    int passesInARow = 0;
    PositionHistory history;

    bool gameOver() const { return passesInARow >= 2; }
};

// Replays the moves from the empty board. A move that the rules forbid (a
// taken point, suicide, a ko recapture, a repeated position) makes the replay
// fail with `error` naming the move; two passes in a row followed by more
// moves are replayed as a game taken up again.
bool replayPath(const std::vector<PathMove>& path, GamePosition& position, std::string& error);

} // namespace go_engine
