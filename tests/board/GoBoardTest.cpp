#include "board/GoBoard.h"

#include "BoardTestSupport.h"
#include "record/TagTable.h"

#include <gtest/gtest.h>

namespace {

// Setup stones of a ko on a 7 x 7 board: Black to take at (2, 1).
//   . X O . . . .
//   X O . O . . .
//   . X O . . . .
const char* const kKoSetup = "(;SZ[7]AB[ba][ab][bc]AW[ca][bb][db][cc]";

} // namespace

TEST(GoBoardTest, CornerCaptureSetsCapturedAndKo)
{
    TestTree tree("(;SZ[7];B[aa];W[ba];B[gg];W[ab])");
    GoBoard board(7);
    board.setPosition(tree.mainLineEnd());
    EXPECT_EQ(board.stoneAt(0, 0), 0);
    ASSERT_EQ(board.captured().size(), 1u);
    EXPECT_EQ(board.captured()[0], (BoardPoint {0, 0}));
    EXPECT_EQ(board.koPoint(), (BoardPoint {0, 0}));
    EXPECT_EQ(board.cell(0, 0)->node, nullptr);
}

TEST(GoBoardTest, KoRetakeIsIllegalUntilAnotherMoveWasPlayed)
{
    TestTree tree(std::string(kKoSetup) + ";B[cb])");
    GoBoard board(7);
    BaseNode* take = tree.mainLineEnd();
    board.setPosition(take);
    EXPECT_EQ(board.koPoint(), (BoardPoint {1, 1}));
    EXPECT_FALSE(board.isLegalMove(0, 1, 1));
    EXPECT_FALSE(board.playLegalMove(0, 1, 1));
    EXPECT_EQ(board.stoneAt(2, 1), 1);

    MoveNode* threat = play(take, 1, 6, 6);
    MoveNode* answer = play(threat, 0, 5, 6);
    board.setPosition(answer);
    EXPECT_EQ(board.koPoint(), kPassPoint);
    EXPECT_TRUE(board.isLegalMove(0, 1, 1));
    // The query leaves the position alone; playing takes the ko back.
    EXPECT_EQ(board.stoneAt(1, 1), 0);
    EXPECT_TRUE(board.playLegalMove(0, 1, 1));
    EXPECT_EQ(board.stoneAt(2, 1), 0);
    EXPECT_EQ(board.koPoint(), (BoardPoint {2, 1}));

    // A pass also ends the ko.
    board.setPosition(take);
    board.placeStone(-1, -1, true);
    EXPECT_EQ(board.state(-1, -1), GoBoard::kPassMarker);
    EXPECT_TRUE(board.isLegalMove(0, 1, 1));
}

TEST(GoBoardTest, StoneOnTheKoPointThatCapturesMoreThanOneStoneIsLegal)
{
    // As the ko above, but the black stones at (0, 1) and (1, 0) also have
    // the ko point as their only liberty: retaking captures three stones, so
    // it is no ko.
    TestTree tree("(;SZ[7]AB[ba][ab][bc]AW[ca][bb][db][cc][aa][ac];B[cb])");
    GoBoard board(7);
    board.setPosition(tree.mainLineEnd());
    ASSERT_EQ(board.koPoint(), (BoardPoint {1, 1}));
    EXPECT_TRUE(board.playLegalMove(0, 1, 1));
    EXPECT_EQ(board.stoneAt(0, 1), 0);
    EXPECT_EQ(board.stoneAt(2, 1), 0);
    EXPECT_EQ(board.koPoint(), kPassPoint);
    EXPECT_TRUE(board.captured().empty());
}

TEST(GoBoardTest, SuicideIsIllegalUnlessTheStoneCaptures)
{
    struct Case {
        const char* name;
        const char* sgf;
        int previousColour;
        BoardPoint point;
        bool legal;
    };
    const Case cases[] = {
        {"single-stone suicide", "(;SZ[7]AW[ba][ab])", 1, {0, 0}, false},
        {"suicide of a group", "(;SZ[7]AB[ba]AW[ca][bb][ab])", 1, {0, 0}, false},
        {"captures instead", "(;SZ[7]AB[ca][bb]AW[ba][ab])", 1, {0, 0}, true},
        {"joins a group with a liberty", "(;SZ[7]AB[ba]AW[ca][ab])", 1, {0, 0}, true},
        {"occupied", "(;SZ[7]AB[aa])", 0, {0, 0}, false},
        {"off the board", "(;SZ[7])", 0, {7, 0}, false},
        {"pass point", "(;SZ[7])", 0, {-1, -1}, false},
    };
    for (const Case& c : cases) {
        TestTree tree(c.sgf);
        GoBoard board(7);
        board.setPosition(tree.root);
        const std::string before = boardText(board);
        EXPECT_EQ(board.isLegalMove(c.previousColour, c.point.x, c.point.y), c.legal) << c.name;
        EXPECT_EQ(boardText(board), before) << c.name;
    }
}

TEST(GoBoardTest, CaptureRemovesTheWholeGroupAndKeepsOtherStones)
{
    TestTree tree("(;SZ[7]AB[ba][ab][bb]AW[ca][cb][bc][ac][dd];W[aa])");
    GoBoard board(7);
    board.setPosition(tree.root);
    EXPECT_TRUE(board.isLegalMove(0, 0, 0));
    board.setPosition(tree.mainLineEnd());
    EXPECT_EQ(boardText(board),
        "O.O....\n"
        "..O....\n"
        "OO.....\n"
        "...O...\n"
        ".......\n"
        ".......\n"
        ".......\n");
    EXPECT_TRUE(board.captured().empty());
    EXPECT_EQ(board.koPoint(), kPassPoint);
}

TEST(GoBoardTest, HintCellsCountAsEmptyForEveryRule)
{
    // Black hints at (1, 0) and (0, 1): a white stone in the corner has them
    // as its only liberties and is legal.
    TestTree corner("(;SZ[7](;B[ba])(;B[ab]))");
    GoBoard board(7);
    board.setPosition(corner.root);
    EXPECT_EQ(boardText(board).substr(0, 16), ".x.....\nx......\n");
    EXPECT_TRUE(board.isLegalMove(0, 0, 0));

    // White at (1, 0) and (0, 1) keep the black hints (2, 0) and (1, 1) as
    // liberties, so Black in the corner captures nothing and is a suicide.
    TestTree hinted("(;SZ[7]AW[ba][ab](;B[ca])(;B[bb]))");
    board.setPosition(hinted.root);
    EXPECT_EQ(boardText(board).substr(0, 16), ".Ox....\nOx.....\n");
    EXPECT_FALSE(board.isLegalMove(1, 0, 0));

    // A black stone whose only liberty is a white hint has a liberty.
    TestTree lone("(;SZ[7]AB[aa]AW[ba][bb](;W[ab]))");
    board.setPosition(lone.root);
    EXPECT_EQ(board.state(0, 1), 6);
    EXPECT_TRUE(board.hasLiberty(GoBoard::kWhiteStone, 0, 0));

    // A hint cell is itself playable, and a stone put there replaces it.
    board.setPosition(hinted.root);
    EXPECT_TRUE(board.isLegalMove(1, 2, 0));
    board.placeStone(2, 0, false);
    EXPECT_EQ(board.stoneAt(2, 0), GoBoard::kBlackStone);
    EXPECT_EQ(board.cell(2, 0)->node, nullptr);
}

TEST(GoBoardTest, SetupStonesOfEveryNodeOfThePathArePlaced)
{
    // Problem collections and diagrams set stones up below the root: AB/AW
    // beside a move, and AE clearing a rectangle before the move of its node.
    TestTree tree("(;SZ[7]AW[aa][zz]AB[bb][aa][x];B[cc]AB[dd]AW[ee];W[bb]AE[bb:cc])");
    GoBoard board(7);
    BaseNode* moveWithSetup = tree.root->down;
    board.setPosition(moveWithSetup);
    // AB comes after AW, so (0, 0) ends black; off-board and malformed
    // values are ignored; the next move's hint does not hide the stone that
    // its own node's setup takes away first.
    EXPECT_EQ(boardText(board),
        "X......\n"
        ".X.....\n"
        "..X....\n"
        "...X...\n"
        "....O..\n"
        ".......\n"
        ".......\n");
    EXPECT_EQ(board.cell(0, 0)->node, nullptr);
    EXPECT_EQ(board.cell(2, 2)->node, moveWithSetup);

    board.setPosition(tree.mainLineEnd());
    EXPECT_EQ(boardText(board),
        "X......\n"
        ".O.....\n"
        ".......\n"
        "...X...\n"
        "....O..\n"
        ".......\n"
        ".......\n");
    // The rules see the same position: the cleared point is free again.
    EXPECT_TRUE(board.isLegalMove(1, 2, 2));
}

TEST(GoBoardTest, ADiagramOfSetupStonesInAVariationIsShown)
{
    // A variation of setup stones alone: its AE takes away a stone of the
    // root, its AB adds one, and the other variation's stones are not shown.
    TestTree tree("(;SZ[7]AW[aa][zz]AB[bb][aa][x](;B[cc]AB[dd]AW[ee])(;AE[bb]AB[gg]C[diagram]))");
    GoBoard board(7);
    board.setPosition(tree.root->down->getRight()->down);
    EXPECT_EQ(boardText(board),
        "X......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        "......X\n");
}

TEST(GoBoardTest, MovesOffTheBoardAreIgnoredOnEverySize)
{
    for (int size : {7, 19, 25, 35}) {
        TestTree tree;
        MoveNode* far = play(tree.root, 0, size, 0);
        MoveNode* negative = play(far, 1, -5, 3);
        MoveNode* edge = play(negative, 0, size - 1, size - 1);
        MoveNode* attack = play(edge, 1, size - 2, size - 1);
        MoveNode* pass = play(attack, 0, -1, -1);
        MoveNode* capture = play(pass, 1, size - 1, size - 2);
        GoBoard board(size);
        EXPECT_EQ(board.getWidth(), size);
        board.setPosition(capture);
        EXPECT_EQ(board.stoneAt(size - 1, size - 1), 0) << size;
        EXPECT_EQ(board.koPoint(), (BoardPoint {size - 1, size - 1})) << size;
        EXPECT_EQ(board.state(size, 0), 0) << size;
        EXPECT_EQ(board.cell(-5, 3), nullptr) << size;
        // The pass stays in its cell for the view to show.
        EXPECT_EQ(board.state(-1, -1), GoBoard::kPassMarker) << size;
        EXPECT_EQ(board.cell(-1, -1)->node, pass) << size;
    }
}

TEST(GoBoardTest, SetSizeReallocatesTheGrid)
{
    GoBoard board;
    EXPECT_EQ(board.getWidth(), 19);
    EXPECT_EQ(board.maxX(), 19);
    board.setSize(35);
    EXPECT_EQ(board.getHeight(), 35);
    EXPECT_EQ(board.minX(), -1);
    EXPECT_EQ(board.maxY(), 35);
    EXPECT_TRUE(board.isOnBoard(34, 34));
    EXPECT_FALSE(board.isOnBoard(35, 0));
    board.setSize(0);
    board.setSize(kMaxBoardSize + 1);
    EXPECT_EQ(board.getWidth(), 35);
    EXPECT_EQ(GoBoard(-3).getWidth(), 19);
}

TEST(GoBoardTest, PlaceStonesConsumesTheListFromItsEnd)
{
    GoBoard board(7);
    board.placeStone(3, 3, true);
    // Read from the end: (0, 0) black, pass, (3, 3) occupied, (9, 9) off the
    // board, (1, 0) white, (0, 1) black.
    board.placeStones({{0, 1}, {1, 0}, {9, 9}, {3, 3}, {-1, -1}, {0, 0}});
    EXPECT_EQ(boardText(board).substr(0, 16), "XO.....\nX......\n");
    EXPECT_EQ(board.state(-1, -1), GoBoard::kPassMarker);
    EXPECT_EQ(board.stoneAt(3, 3), GoBoard::kWhiteStone);
}

TEST(GoBoardTest, HintsShowEveryContinuation)
{
    TestTree tree("(;SZ[7];B[aa](;W[ba];B[ca])(;W[bb])(;W[]))");
    GoBoard board(7);
    BaseNode* first = tree.root->down;
    board.setPosition(first);
    EXPECT_EQ(board.state(1, 0), 6);
    EXPECT_EQ(board.state(1, 1), 6);
    EXPECT_EQ(board.state(-1, -1), 6);
    EXPECT_EQ(board.state(2, 0), 0);
    EXPECT_EQ(board.cell(1, 1)->node, first->down->getRight()->down);

    // At a variation head the hints are the first moves of its row.
    board.setPosition(first->down->getRight());
    EXPECT_EQ(board.state(1, 0), 6);
    EXPECT_EQ(board.state(1, 1), 6);
    EXPECT_EQ(board.stoneAt(0, 0), GoBoard::kBlackStone);

    // Inside a line, the one next move.
    board.setPosition(first->down->down);
    EXPECT_EQ(board.state(2, 0), 5);
    EXPECT_EQ(board.state(1, 1), 0);
}

TEST(GoBoardTest, SiblingVariationsOpeningOnTheSamePointShowTheirNextMoves)
{
    TestTree tree("(;SZ[7](;B[dd];W[cc])(;B[dd];W[ee])(;B[aa];W[bb]))");
    GoBoard board(7);
    BaseNode* first = tree.root->down->down;
    board.setPosition(first);
    EXPECT_EQ(board.state(2, 2), 6);
    EXPECT_EQ(board.state(4, 4), 6);
    EXPECT_EQ(board.state(1, 1), 0);
    EXPECT_EQ(board.cell(4, 4)->node, tree.root->down->getRight()->down->down);
}

TEST(GoBoardTest, ClearStonesKeepsMarks)
{
    TestTree tree;
    tree.root->tagText = "AB[aa]SYM[A,0x000000][AA]";
    GoBoard board(7);
    board.setPosition(tree.root);
    board.clearStones();
    EXPECT_EQ(board.state(0, 0), 0);
    EXPECT_EQ(board.cell(0, 0)->symbol, 0);
}
