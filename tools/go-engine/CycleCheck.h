#pragma once

#include "JobArguments.h"
#include "MctsSearch.h"

namespace go_engine {

// The answer to DO_CHECK_CYCLE: does a position on the winning lines that
// the search proved for its chosen move carry one of the job's cycle keys? The positions
// are those after the chosen move and every later move of the proof (all
// replies of the loser, the proven reply of the winner), keyed with the
// editor's position keys over the whole line from the empty board. Without
// a proven win there is no winning line, so the answer is false.
bool winningLineHasKey(const JobArguments& job, const MctsSearch& search, const SearchResult& result);

} // namespace go_engine
