#pragma once

#include "FastRandom.h"
#include "GamePosition.h"

#include <cstdint>
#include <vector>

namespace go_engine {

// A proven result, seen from the player who made the move into a node.
enum class Proof : std::uint8_t { Unknown, MoverWins, MoverLoses };

struct SearchSettings {
    int nodeLimit = kDefaultNodeLimit;
    double komi = kDefaultKomi;
    bool useSolver = true;
};

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// One position of the search tree: the move that led to it and its results.
// The tree is not merged across transpositions, because superko makes the
// legal moves depend on the line that led to a position.
struct SearchNode {
    Bitboard untried = 0; // legal moves not yet added as children
    std::uint32_t firstChild = kNoNode;
    std::uint32_t nextSibling = kNoNode;
    std::uint32_t visits = 0;
    std::uint32_t wins = 0; // simulations won by the player who moved here
    std::int8_t point = kPassPoint;
    Proof proof = Proof::Unknown;
    bool expanded = false; // untried holds the legal moves
    bool terminal = false; // the move here was the second pass in a row
};

struct SearchResult {
    int point = kPassPoint;
    double winRate = 0; // of the chosen move for the side to move; 1 or 0 when proven
    Proof proof = Proof::Unknown;
    std::uint32_t rootChild = kNoNode;
};

// Monte-Carlo tree search with UCT selection and a solver. Every iteration
// adds one node (a new move at the first node on the way down that still has
// untried moves) and scores it by a random game, or exactly when the game has
// ended there or the board decides it. Proven wins and losses are propagated
// towards the root and proven moves are no longer selected. The search stops
// when the tree holds the node limit, when the root is decided, or, without
// the solver, after kIterationsPerNode iterations per allowed node.
class MctsSearch {
public:
    static constexpr int kIterationsPerNode = 4;
    static constexpr double kExploration = 0.7;

    MctsSearch(const SearchSettings& settings, std::uint64_t seed);

    // Chooses one of `candidates` (not empty, all legal at the position) for
    // the side to move. The position is left as it was.
    SearchResult run(const GamePosition& position, Bitboard candidates);

    const std::vector<SearchNode>& tree() const { return nodes; }

private:
    void iterate();
    std::uint32_t addChild(std::uint32_t parent, int point);
    std::uint32_t selectChild(std::uint32_t parent) const;
    Proof provenValue(std::uint32_t node) const;
    Colour moverAtDepth(std::size_t depth) const;
    SearchResult bestRootMove() const;

    SearchSettings settings;
    FastRandom random;
    std::vector<SearchNode> nodes;
    const GamePosition* root = nullptr;
    PositionHistory history;
    std::vector<std::uint32_t> line; // the nodes of this iteration, root first
    std::vector<Stones> lineStones; // the positions it added to the history
};

} // namespace go_engine
