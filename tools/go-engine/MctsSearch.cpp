/*
 * Runs the tree search for one job. run resets the tree to a root that holds the candidate moves
 * and calls iterate until a stop rule holds. Each iterate replays moves from a copy of the root
 * board down the tree, adds one child, scores it, updates visits and wins along `line`, and pushes
 * proofs upward. At its end it removes from `history` the positions it added, so the next
 * iteration starts from the root's history. Nodes live in one vector and point to each other by
 * index, so addChild can grow the vector without breaking links.
 */
#include "MctsSearch.h"

#include "Playout.h"
#include "StaticEvaluator.h"

#include <cassert>
#include <cmath>

namespace go_engine {

MctsSearch::MctsSearch(const SearchSettings& settings, std::uint64_t seed)
    : settings(settings)
    , random(seed)
{
}

SearchResult MctsSearch::run(const GamePosition& position, Bitboard candidates)
{
    // The root keeps the given candidates rather than all legal moves, so ignored moves never
    // become children. Marking it expanded keeps iterate from replacing them.
    root = &position;
    history = position.history;
    nodes.clear();
    SearchNode& top = nodes.emplace_back();
    top.untried = candidates;
    top.expanded = true;

    // This cap is used only without the solver, where a revisited terminal node adds no node. With
    // 3000 nodes it allows 12000 iterations.
    std::uint64_t maxIterations = static_cast<std::uint64_t>(settings.nodeLimit) * kIterationsPerNode;
    for (std::uint64_t iteration = 0; nodes.size() < static_cast<std::size_t>(settings.nodeLimit)
         && nodes.front().proof == Proof::Unknown && (settings.useSolver || iteration < maxIterations);
         ++iteration)
        iterate();
    return bestRootMove();
}

Colour MctsSearch::moverAtDepth(std::size_t depth) const
{
    // Depth 0 is the root, entered by the opponent of the side to move, and odd depths are moves
    // of the side to move.
    return depth % 2 == 1 ? root->toMove : opponent(root->toMove);
}

std::uint32_t MctsSearch::addChild(std::uint32_t parent, int point)
{
    auto index = static_cast<std::uint32_t>(nodes.size());
    SearchNode& child = nodes.emplace_back();
    child.point = static_cast<std::int8_t>(point);
    // New children go to the front of the parent's list, so the list runs newest first.
    child.nextSibling = nodes[parent].firstChild;
    nodes[parent].firstChild = index;
    return index;
}

std::uint32_t MctsSearch::selectChild(std::uint32_t parent) const
{
    // Each child got its first visit in the iteration that added it, so `visits` below is never 0.
    double logVisits = std::log(static_cast<double>(nodes[parent].visits));
    std::uint32_t best = kNoNode;
    double bestScore = -1;
    for (std::uint32_t child = nodes[parent].firstChild; child != kNoNode; child = nodes[child].nextSibling) {
        const SearchNode& node = nodes[child];
        if (settings.useSolver && node.proof != Proof::Unknown)
            continue;
        double visits = node.visits;
        // UCT score, e.g. 3 wins in 4 visits under a parent with 20 visits gives 0.75 +
        // 0.7·sqrt(ln 20 / 4) ≈ 0.75 + 0.61 = 1.36.
        double score = node.wins / visits + kExploration * std::sqrt(logVisits / visits);
        if (score > bestScore) {
            bestScore = score;
            best = child;
        }
    }
    return best;
}

Proof MctsSearch::provenValue(std::uint32_t index) const
{
    const SearchNode& node = nodes[index];
    // While untried moves remain, one of them might win for the opponent, so this node's mover
    // can't be proven to win yet.
    bool everyMoveLoses = node.expanded && node.untried == 0;
    for (std::uint32_t child = node.firstChild; child != kNoNode; child = nodes[child].nextSibling) {
        // A child whose mover, the opponent, wins makes this node's mover lose.
        if (nodes[child].proof == Proof::MoverWins)
            return Proof::MoverLoses;
        if (nodes[child].proof != Proof::MoverLoses)
            everyMoveLoses = false;
    }
    return everyMoveLoses ? Proof::MoverWins : Proof::Unknown;
}

void MctsSearch::iterate()
{
    // Each iteration starts from the root's board, side to move and pass count; only `history`
    // carries over, and it is undone at the end.
    EngineBoard board = root->board;
    Colour toMove = root->toMove;
    int passes = root->passesInARow;
    line.assign(1, 0);
    lineStones.clear();
    std::uint32_t node = 0;
    Colour winner = Colour::Black;

    auto descend = [&](std::uint32_t child) {
        [[maybe_unused]] PlayResult played = board.play(toMove, nodes[child].point);
        assert(played == PlayResult::Ok);
        history.add(board.position());
        lineStones.push_back(board.position());
        passes = nodes[child].point == kPassPoint ? passes + 1 : 0;
        toMove = opponent(toMove);
        line.push_back(child);
        node = child;
    };

    for (;;) {
        if (nodes[node].terminal) {
            winner = areaWinner(board, settings.komi);
            break;
        }
        if (!nodes[node].expanded) {
            nodes[node].untried = legalMoves(board, toMove, passes, history);
            nodes[node].expanded = true;
        }
        Bitboard untried = nodes[node].untried;
        if (untried) {
            // Picks one untried move uniformly at random.
            int point = nthPoint(untried, static_cast<int>(random.below(popCount(untried))));
            nodes[node].untried &= ~pointBit(point);
            descend(addChild(node, point));
            Colour mover = opponent(toMove);
            std::optional<Colour> decided;
            // A second pass ends the game, so the area count decides, and later visits take the
            // terminal branch above.
            if (passes >= 2) {
                nodes[node].terminal = true;
                decided = areaWinner(board, settings.komi);
            } else if (settings.useSolver) {
                decided = staticWinner(board, settings.komi);
            }
            if (decided && settings.useSolver)
                nodes[node].proof = *decided == mover ? Proof::MoverWins : Proof::MoverLoses;
            // A proven result scores the iteration exactly; otherwise a random game from the new
            // node decides.
            winner = decided ? *decided : playRandomGame(board, toMove, passes, settings.komi, random);
            break;
        }
        std::uint32_t child = selectChild(node);
        assert(child != kNoNode);
        descend(child);
    }

    for (std::size_t depth = 0; depth < line.size(); ++depth) {
        SearchNode& visited = nodes[line[depth]];
        ++visited.visits;
        // Each node counts wins for the player who moved into it, as selectChild and bestRootMove
        // read them.
        if (winner == moverAtDepth(depth))
            ++visited.wins;
    }
    // Walks up from the new node's parent and stops at the first node that stays undecided, since
    // no node above it can be decided by this result.
    if (settings.useSolver && nodes[line.back()].proof != Proof::Unknown) {
        for (std::size_t depth = line.size() - 1; depth-- > 0;) {
            Proof proof = provenValue(line[depth]);
            if (proof == Proof::Unknown)
                break;
            nodes[line[depth]].proof = proof;
        }
    }

    // Removes each added position once, which brings the counts back to the root's history.
    for (const Stones& stones : lineStones)
        history.remove(stones);
}

SearchResult MctsSearch::bestRootMove() const
{
    // A proven win first, then the undecided move tried most, then (all lost)
    // the move tried most.
    auto rank = [&](const SearchNode& node) {
        int proofRank = node.proof == Proof::MoverWins ? 2 : node.proof == Proof::Unknown ? 1 : 0;
        return std::make_pair(proofRank, node.visits);
    };
    // Pairs compare proof first and visits second, so on a full tie the newest child is kept.
    std::uint32_t best = nodes.front().firstChild;
    for (std::uint32_t child = best; child != kNoNode; child = nodes[child].nextSibling) {
        if (rank(nodes[child]) > rank(nodes[best]))
            best = child;
    }
    const SearchNode& chosen = nodes[best];
    SearchResult result;
    result.point = chosen.point;
    result.proof = chosen.proof;
    result.rootChild = best;
    if (chosen.proof == Proof::MoverWins)
        result.winRate = 1;
    else if (chosen.proof == Proof::MoverLoses)
        result.winRate = 0;
    else
        result.winRate = static_cast<double>(chosen.wins) / chosen.visits;
    return result;
}

} // namespace go_engine
