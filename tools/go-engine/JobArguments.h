#pragma once

#include "Bitboard.h"
#include "Colour.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace go_engine {

inline constexpr int kDefaultNodeLimit = 3000;
// Keeps the tree within a few hundred megabytes.
inline constexpr int kMaxNodeLimit = 10'000'000;
inline constexpr double kDefaultKomi = 48.5;

struct PathMove {
    Colour colour = Colour::Black;
    int point = kPassPoint; // 0..48, or kPassPoint
};

// A job as the command line gives it:
//   -mode jlmcts -conf_str KEY=VALUE:KEY=VALUE... [-seed N]
// Keys of the configuration text:
//   PATH                     the moves from the empty board, ";B[DD];W[CE]..." (required)
//   IGNORE                   side to move's letter, then "[XY]" per move not to return
//   SIM_CONTROL              MAX_NODECOUNT (the only way the search is limited)
//   SIM_MAXNODE_COUNT_LIMIT  most tree nodes, root included (2..10000000, default 3000)
//   BOARD_SIZE               7
//   DO_MCTS_SOLVER           true or false (default true): prove wins and losses
//   KOMI                     decimal (default 48.5)
//   DO_CHECK_CYCLE           position keys in decimal joined by ","
// Other keys are ignored.
struct JobArguments {
    std::vector<PathMove> path;
    // Moves not to return, as bits (kPassBit for the pass).
    Bitboard ignored = 0;
    int nodeLimit = kDefaultNodeLimit;
    double komi = kDefaultKomi;
    bool useSolver = true;
    std::optional<std::vector<std::uint64_t>> cycleKeys;
    std::optional<std::uint64_t> seed;

    // The side to move after PATH: the other colour than the last move's.
    Colour toMove() const { return path.empty() ? Colour::Black : opponent(path.back().colour); }
};

// Reads the program's arguments (without the program name). On failure
// returns false and sets `error` to a one-line description.
bool parseJobArguments(const std::vector<std::string>& arguments, JobArguments& job, std::string& error);

} // namespace go_engine
