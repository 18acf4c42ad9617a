#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace job_level {

// Piece-count records of positions, "(D,Smin,Smax)": D is the number of
// black stones less the white ones (less 1 more when the position's move is
// Black's), S the number of stones, and a record of several positions holds
// the range of their sums. A list is records written one after another. Two
// positions can be the same only when their records have the same D and
// overlapping sums: the graph-history checks use that to skip work.
struct PieceCount {
    int difference = 0;
    int minSum = 0;
    int maxSum = 0;
    friend bool operator==(const PieceCount&, const PieceCount&) = default;
};

// The record of one position.
std::string pieceCountRecord(int blackStones, int whiteStones, bool blackMoved);

// The records of a list. Lists come from the tables and the engine side: a
// record that is not three decimal numbers of the int range in brackets
// matches nothing; it is left out with a line on the debug console.
std::vector<PieceCount> readPieceCounts(std::string_view list);
std::string writePieceCounts(const std::vector<PieceCount>& records);

// a, with each record of b widening the sum range of a's record of the
// same D, or appended when a has none.
std::string mergePieceCounts(std::string_view a, std::string_view b);

// The DSPC test: some record of premises has a record of the same D in list
// (the first one) whose sum range overlaps its own, so a position of the
// premises could recur among the positions of list.
bool dspcHolds(std::string_view list, std::string_view premises);
// The SPC_BEGIN test: no record of premises meets a record of the same D in
// list (the first one) while either side covers more than one sum or the
// sums differ. Records without a partner are skipped.
bool spcBeginHolds(std::string_view list, std::string_view premises);

// The form kept in a node's tag: the records as a set of texts, each once,
// in ascending text order.
std::string pieceCountSet(std::string_view list);

} // namespace job_level
