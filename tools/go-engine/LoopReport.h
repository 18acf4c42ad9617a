#pragma once

#include "JobArguments.h"

#include <optional>
#include <string>

namespace go_engine {

// The loop that the answer move closes, as the LOOP value of the answer: the
// points (two letters each, "@@" a pass) of a cycle that starts at the job's
// position with the answer move and returns to it, followed by the loop's
// depth, the number of its positions before the return ("@@@@1").
//
// Positions are compared by the editor's position keys, which hash the
// stones played by each colour in order and the side to move; stones only
// ever add to a line, so only passes bring a key back. The cycle is found
// when the position after the answer has the key of a position of PATH: the
// nearest such position, the answer move and PATH's moves from there down
// to the job's position form it, and every position of it before the
// return stands on the job's line. Nothing when there is no such position.
std::optional<std::string> loopClosedBy(const std::vector<PathMove>& path, const PathMove& answer);

} // namespace go_engine
