/*
 * Tests MctsSearch by running it on positions rebuilt from board diagrams and then checking the
 * tree it built against the rules, recomputed independently. TreeChecker walks down from the root,
 * plays each child's move on a copied board and keeps the position history up to date on the way
 * down and back. This lets legalMoves see the same repetition history the search saw. The other
 * tests cover stopping: exactly the node limit on an empty board, an early stop once the root is
 * proven, and no proofs at all with the solver flag off. SearchSettings is built here as {node
 * limit, komi, solver on}.
 */
#include "MctsSearch.h"

#include "Diagram.h"
#include "Playout.h"
#include "StaticEvaluator.h"

#include <gtest/gtest.h>

namespace {

using go_engine::Bitboard;
using go_engine::Colour;
using go_engine::GamePosition;
using go_engine::kNoNode;
using go_engine::MctsSearch;
using go_engine::Proof;
using go_engine::SearchNode;
using go_engine::SearchSettings;

// Walks the finished tree with the board of every node and checks it against
// the rules from scratch: the children of a node are distinct legal moves,
// visits add up, and every proof follows from its children, from the end of
// the game or from the board.
class TreeChecker {
public:
    // Holds a reference to the search's tree, so the search must outlive the checker. The position
    // is taken by value because the walk adds to and removes from its history.
    TreeChecker(
        const MctsSearch& search, const SearchSettings& settings, GamePosition position, Bitboard candidates)
        : nodes(search.tree())
        , settings(settings)
        , position(std::move(position))
        , candidates(candidates)
    {
    }

    void check()
    {
        ASSERT_LE(nodes.size(), static_cast<std::size_t>(settings.nodeLimit));
        // The root is node 0 and starts from the position's own side to move and pass count.
        checkNode(0, position.board, position.toMove, position.passesInARow);
    }

private:
    // board is the position at this node and toMove the side to move there. passes counts the
    // passes in a row that led here. A node's proof is stated for the mover, the side that played
    // into this node.
    void checkNode(std::uint32_t index, const go_engine::EngineBoard& board, Colour toMove, int passes)
    {
        const SearchNode& node = nodes[index];
        SCOPED_TRACE("node " + std::to_string(index));
        ASSERT_LE(node.wins, node.visits);
        Colour mover = go_engine::opponent(toMove);

        // Proven leaves are of two kinds: terminal nodes, and unexpanded nodes the static
        // evaluator decided. Neither may have children.
        if (node.terminal || (!node.expanded && node.proof != Proof::Unknown)) {
            ASSERT_EQ(node.firstChild, kNoNode);
            // A terminal node is scored by area. Any other proven leaf must have a static winner,
            // so the optional is dereferenced.
            Colour winner = node.terminal ? go_engine::areaWinner(board, settings.komi)
                                          : *go_engine::staticWinner(board, settings.komi);
            // A node is terminal exactly when two passes in a row led to it.
            EXPECT_EQ(node.terminal, passes >= 2);
            EXPECT_EQ(node.proof, winner == mover ? Proof::MoverWins : Proof::MoverLoses);
            return;
        }

        // The root may only use the candidate moves the caller passed to run; deeper nodes use
        // every legal move given the pass count and history.
        Bitboard legal
            = index == 0 ? candidates : go_engine::legalMoves(board, toMove, passes, position.history);
        Bitboard tried = 0;
        std::uint32_t childVisits = 0;
        bool anyWinningChild = false;
        bool everyChildLoses = true;
        // Children form a singly linked list through firstChild and nextSibling, ended by kNoNode.
        for (std::uint32_t child = node.firstChild; child != kNoNode; child = nodes[child].nextSibling) {
            Bitboard bit = go_engine::pointBit(nodes[child].point);
            ASSERT_EQ(tried & bit, 0u) << "move tried twice";
            ASSERT_NE(legal & bit, 0u) << "illegal move " << int(nodes[child].point);
            tried |= bit;
            childVisits += nodes[child].visits;
            anyWinningChild |= nodes[child].proof == Proof::MoverWins;
            everyChildLoses &= nodes[child].proof == Proof::MoverLoses;

            // The board is copied so siblings each start from this node's board. The child's
            // position is added to the history before descending and removed afterwards, so later
            // siblings see the history as it stands at this node.
            go_engine::EngineBoard after = board;
            ASSERT_EQ(after.play(toMove, nodes[child].point), go_engine::PlayResult::Ok);
            position.history.add(after.position());
            checkNode(child, after, go_engine::opponent(toMove),
                nodes[child].point == go_engine::kPassPoint ? passes + 1 : 0);
            position.history.remove(after.position());
        }
        // Once a node is expanded, its tried children and its untried set split the legal moves
        // with no overlap and nothing missing.
        if (node.expanded) {
            EXPECT_EQ(tried & node.untried, 0u);
            EXPECT_EQ(tried | node.untried, legal);
        }
        // A non-root node counts one visit of its own plus its children's. The root counts only
        // its children's. For example, children with 3 and 4 visits give 8 for an inner node and 7
        // for the root.
        EXPECT_EQ(node.visits, childVisits + (index == 0 ? 0 : 1));

        // Negamax rule. If any child is a win for its mover (the opponent), this node's mover
        // loses. If every legal move has been tried and each one loses for the opponent, this
        // node's mover wins. Anything else must stay Unknown, so a proof set without full support
        // fails.
        bool allTriedAndLost = node.expanded && node.untried == 0 && everyChildLoses;
        Proof expected = anyWinningChild ? Proof::MoverLoses
            : allTriedAndLost            ? Proof::MoverWins
                                         : Proof::Unknown;
        EXPECT_EQ(node.proof, expected);
    }

    const std::vector<SearchNode>& nodes;
    SearchSettings settings;
    GamePosition position;
    Bitboard candidates;
};

// Each position is searched with two seeds. The ko fight exercises the history-dependent legality
// check.
TEST(MctsSearchTest, TreeFollowsTheRulesAndProofsFollowTheirChildren)
{
    struct Case {
        const char* name;
        go_engine_test::Rows rows;
        Colour toMove;
        int nodeLimit;
        double komi;
    };
    const Case cases[] = {
        {"empty board", {".......", ".......", ".......", ".......", ".......", ".......", "......."},
            Colour::Black, 400, 48.5},
        {"capture of the last White stone",
            {"OX.X.X.", ".XXXXXX", "XX.X.X.", "XXXXXXX", ".X.X.X.", "XXXXXXX", ".X.X.X."}, Colour::Black,
            3000, 48.5},
        {"small endgame with komi 0",
            {".X.XO.O", "XXXXOOO", ".X.XO..", "XXXX.OO", ".X.XO.O", "XXXXOOO", ".X..O.O"}, Colour::White,
            3000, 0.5},
        {"ko fight", {".XO.X.X", "XO.OXXX", ".XO.X.X", "XXOOXXX", "OOOO...", ".......", "......."},
            Colour::Black, 1500, 48.5},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            GamePosition position;
            std::string error;
            // lineTo turns a diagram and side to move into a PATH, which replayPath plays out to
            // build the position and its history.
            ASSERT_TRUE(go_engine::replayPath(go_engine_test::lineTo(c.rows, c.toMove), position, error))
                << error;
            SearchSettings settings {c.nodeLimit, c.komi, true};
            // The root gets every legal move, so the checker's root check matches the rule used
            // for deeper nodes.
            Bitboard candidates = go_engine::legalMoves(
                position.board, position.toMove, position.passesInARow, position.history);
            MctsSearch search(settings, seed);
            search.run(position, candidates);
            TreeChecker(search, settings, position, candidates).check();
        }
    }
}

TEST(MctsSearchTest, StopsAtTheNodeLimitOrAtAProof)
{
    GamePosition empty;
    std::string error;
    ASSERT_TRUE(go_engine::replayPath({}, empty, error));
    SearchSettings settings {200, 48.5, true};
    MctsSearch search(settings, 7);
    go_engine::SearchResult result
        = search.run(empty, go_engine::legalMoves(empty.board, Colour::Black, 0, empty.history));
    // An empty board cannot be proven within 200 nodes, so the search uses exactly the whole
    // limit.
    EXPECT_EQ(search.tree().size(), 200u);
    EXPECT_EQ(result.proof, Proof::Unknown);

    GamePosition capture;
    ASSERT_TRUE(go_engine::replayPath(
        go_engine_test::lineTo(
            {"OX.X.X.", ".XXXXXX", "XX.X.X.", "XXXXXXX", ".X.X.X.", "XXXXXXX", ".X.X.X."}, Colour::Black),
        capture, error));
    // The limit is far above what is needed: a root proof ends the search early, which the size
    // check then shows.
    MctsSearch solver({100000, 48.5, true}, 7);
    result = solver.run(capture, go_engine::legalMoves(capture.board, Colour::Black, 0, capture.history));
    EXPECT_EQ(result.proof, Proof::MoverWins);
    EXPECT_LT(solver.tree().size(), 100000u);
}

TEST(MctsSearchTest, WithoutTheSolverNothingIsProven)
{
    GamePosition capture;
    std::string error;
    ASSERT_TRUE(go_engine::replayPath(
        go_engine_test::lineTo(
            {"OX.X.X.", ".XXXXXX", "XX.X.X.", "XXXXXXX", ".X.X.X.", "XXXXXXX", ".X.X.X."}, Colour::Black),
        capture, error));
    // The third setting turns the solver off; the search still runs its 300 nodes on the same
    // position.
    MctsSearch search({300, 48.5, false}, 3);
    go_engine::SearchResult result
        = search.run(capture, go_engine::legalMoves(capture.board, Colour::Black, 0, capture.history));
    EXPECT_EQ(result.proof, Proof::Unknown);
    for (const SearchNode& node : search.tree())
        EXPECT_EQ(node.proof, Proof::Unknown);
}

} // namespace
