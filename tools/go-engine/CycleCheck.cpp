/*
 * Walks the proof tree of a finished search to see whether any position on its winning lines has a
 * key in the job's cycle list. ProofWalk holds the job's path and a growing line of moves from the
 * root's chosen child down. At each node it replays path plus line into a position-key calculator
 * and looks the key up. winningLineHasKey starts the walk only for a proven win, and the walk
 * stops at the first match.
 */
#include "CycleCheck.h"

#include "board/PositionKeyCalculator.h"

#include <algorithm>

namespace go_engine {

namespace {

class ProofWalk {
public:
    ProofWalk(
        const std::vector<PathMove>& path, const MctsSearch& search, const std::vector<std::uint64_t>& keys)
        : path(path)
        , nodes(search.tree())
        , keys(keys)
        , calculator(*PositionKeyTable::forSize(kBoardSize))
    {
    }

    // Visits `node`, reached by `mover`, and the proof below it.
    bool reaches(std::uint32_t node, Colour mover)
    {
        // The move is pushed before the key check and popped after the subtree, so line always
        // holds exactly the moves from the chosen child down to node.
        line.push_back({mover, nodes[node].point});
        bool found = hasListedKey() || reachesBelow(node, mover);
        line.pop_back();
        return found;
    }

private:
    bool reachesBelow(std::uint32_t node, Colour mover)
    {
        // A proven win for the mover: every reply. A proven loss: the one
        // reply that proves it.
        for (std::uint32_t child = nodes[node].firstChild; child != kNoNode;
             child = nodes[child].nextSibling) {
            // At a node proven lost for its mover, only children proven won for their own mover
            // (the replying side) are followed; at any other node every child is followed.
            bool winningReply = nodes[child].proof == Proof::MoverWins;
            if (nodes[node].proof == Proof::MoverLoses && !winningReply)
                continue;
            if (reaches(child, opponent(mover)))
                return true;
            // The first winning reply stands for the whole loss, so no other reply is tried.
            if (nodes[node].proof == Proof::MoverLoses)
                return false;
        }
        return false;
    }

    bool hasListedKey()
    {
        // Each check rebuilds the whole position: the path's stones, then the line's. Passes add
        // no stone, but the last move's pass flag goes into finalKey.
        calculator.loadLine(nullptr);
        auto add = [&](const PathMove& move) {
            if (move.point != kPassPoint)
                calculator.addStone(
                    {move.point % kBoardSize, move.point / kBoardSize}, static_cast<int>(move.colour));
        };
        std::for_each(path.begin(), path.end(), add);
        std::for_each(line.begin(), line.end(), add);
        const PathMove& last = line.back();
        std::optional<std::uint64_t> key
            = calculator.finalKey(static_cast<int>(last.colour), last.point == kPassPoint);
        // When finalKey gives no key, the position counts as unmatched.
        return key && std::find(keys.begin(), keys.end(), *key) != keys.end();
    }

    const std::vector<PathMove>& path;
    const std::vector<SearchNode>& nodes;
    const std::vector<std::uint64_t>& keys;
    PositionKeyCalculator calculator;
    std::vector<PathMove> line;
};

} // namespace

// Returns false without walking when there is no proven win or no key list; otherwise the walk
// starts at the root child the result chose, played by the side to move.
bool winningLineHasKey(const JobArguments& job, const MctsSearch& search, const SearchResult& result)
{
    if (result.proof != Proof::MoverWins || !job.cycleKeys)
        return false;
    ProofWalk walk(job.path, search, *job.cycleKeys);
    return walk.reaches(result.rootChild, job.toMove());
}

} // namespace go_engine
