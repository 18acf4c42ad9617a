/*
 * Checks the position-key tables of the game tree: keys computed ahead for a child or a sequence
 * of moves must equal the key of the node once it is played, at every loop depth. Each test builds
 * a short line of move nodes under a fresh root and asks the GoDbHashTable, and in one test the
 * DBHashTable too, for keys and free points. They also cover which nodes and moves give the empty
 * record.
 */
#include "db/GoDbHashTable.h"
#include "record/GameTree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

class KeyTableTest : public testing::Test {
protected:
    // Colour 0 is Black and 1 White, as the side-to-move test shows.
    MoveNode* play(BaseNode* parent, int colour, BoardPoint point)
    {
        auto* move = new MoveNode;
        move->color = colour;
        move->x = point.x;
        move->y = point.y;
        appendChild(parent, move);
        return move;
    }

    // A one-stone move: the second point is kPassPoint and the stone count is 1.
    static KeyMove single(BoardPoint point) { return KeyMove {{point, kPassPoint}, 1}; }

    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    GoDbHashTable go;
    // Its isFree accepts coordinates 0 to 6 and refuses 7, as the free-point test shows.
    DBHashTable base {7};
};

TEST_F(KeyTableTest, NodesWithoutAPositionGiveTheEmptyRecord)
{
    // The default record has key 0, first point kPassPoint and one stone; the root, a branch node,
    // a child of that branch node and null all give it.
    const KeyRecord empty;
    EXPECT_EQ(empty.key, 0u);
    EXPECT_EQ(empty.first, kPassPoint);
    EXPECT_EQ(empty.stoneCount, 1);
    EXPECT_EQ(go.keyOfNode(root, 0), empty);
    MoveNode* first = play(root, 0, {3, 3});
    BranchNode* head = insertBranchBelow(first);
    EXPECT_EQ(go.keyOfNode(head, 0), empty);
    EXPECT_EQ(go.keyOfChild(head, single({1, 1}), 0), empty);
    EXPECT_EQ(go.keyOfNode(nullptr, 0), empty);
    EXPECT_NE(go.keyOfNode(first, 0).key, 0u);
}

TEST_F(KeyTableTest, ChildAndMoveSequenceKeysMatchTheKeysOfThePlayedNodes)
{
    // A random line of stones and passes; every key computed ahead must be
    // the key of the node once the move is played.
    std::mt19937 random(20240611);
    // An x of -1 stands for a pass, and y is clamped to 0, so moves fall on a 7-by-7 board or
    // pass.
    std::uniform_int_distribution<int> coordinate(-1, 6);
    BaseNode* node = root;
    std::vector<BaseNode*> line {root};
    std::vector<KeyMove> moves;
    for (int i = 0; i < 60; ++i) {
        const int x = coordinate(random);
        const int y = std::max(0, coordinate(random));
        const BoardPoint point = x < 0 ? kPassPoint : BoardPoint {x, y};
        // Depth 1 here and depth 0 on the played node must agree, since loopDepthKey is 0 at both.
        KeyRecord ahead = go.keyOfChild(node, single(point), 1);
        node = play(node, i % 2, point);
        line.push_back(node);
        moves.push_back(single(point));
        KeyRecord played = go.keyOfNode(node, 0);
        ASSERT_EQ(ahead.key, played.key) << "move " << i;
        EXPECT_EQ(ahead.first, point);
        EXPECT_EQ(ahead.symmetry, 0);
    }
    // Sequences start at the root, after the first move, in the middle and at the last move.
    for (std::size_t from : {std::size_t {0}, std::size_t {1}, std::size_t {17}, std::size_t {59}}) {
        std::span<const KeyMove> rest(moves.begin() + static_cast<std::ptrdiff_t>(from), moves.end());
        EXPECT_EQ(go.keyAfterMoves(line[from], rest, 0).key, go.keyOfNode(line.back(), 0).key) << from;
    }
}

TEST_F(KeyTableTest, TwoStoneMovesAndTheSideToMove)
{
    MoveNode* black = play(root, 0, {1, 1});
    KeyMove pair {{{2, 2}, {4, 5}}, 2};
    KeyRecord ahead = go.keyOfChild(black, pair, 0);
    // Playing the two stones as consecutive White nodes gives the same key as the single two-stone
    // move.
    MoveNode* second = play(play(black, 1, {2, 2}), 1, {4, 5});
    EXPECT_EQ(ahead.key, go.keyOfNode(second, 0).key);
    EXPECT_EQ(ahead.first, (BoardPoint {2, 2}));
    EXPECT_EQ(ahead.second, (BoardPoint {4, 5}));
    EXPECT_EQ(ahead.stoneCount, 2);

    // After a Black move the sequence starts with White.
    const KeyMove white[] = {single({0, 6})};
    EXPECT_EQ(go.keyAfterMoves(black, white, 0).key, go.keyOfNode(play(black, 1, {0, 6}), 0).key);
    EXPECT_NE(go.keyAfterMoves(black, white, 0).key, go.keyOfNode(play(black, 0, {0, 6}), 0).key);
}

TEST_F(KeyTableTest, FreePointsOfTheGoTableAndOfTheBaseTable)
{
    MoveNode* node = play(play(root, 0, {2, 2}), 1, {3, 3});
    // isFree reads the board of the line loaded here.
    go.loadLine(node);
    base.loadLine(node);
    struct Case {
        BoardPoint point;
        int colour;
        bool goFree;
        bool baseFree;
    };
    // The go table counts every on-board point and pass as free, even (2,2) and (3,3), which hold
    // stones. The base table refuses a point only to the colour whose stone already stands there.
    // Off-board points are free for neither table.
    for (const Case& c :
        {Case {{2, 2}, 0, true, false}, Case {{2, 2}, 1, true, true}, Case {{3, 3}, 1, true, false},
            Case {{6, 6}, 0, true, true}, Case {kPassPoint, 0, true, true}, Case {{7, 0}, 0, false, false},
            Case {{0, -1}, 1, false, false}, Case {{-1, 3}, 0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " colour " << c.colour);
        EXPECT_EQ(go.isFree(c.point, c.colour), c.goFree);
        EXPECT_EQ(base.isFree(c.point, c.colour), c.baseFree);
    }

    // A child on a point that isFree refuses gives the empty record; the base table also refuses
    // two stones on one point, while a pass is allowed.
    EXPECT_EQ(go.keyOfChild(node, single({7, 1}), 0), KeyRecord {});
    EXPECT_EQ(base.keyOfChild(node, single({2, 2}), 0), KeyRecord {});
    EXPECT_NE(go.keyOfChild(node, single({2, 2}), 0).key, 0u);
    EXPECT_EQ(base.keyOfChild(node, KeyMove {{{5, 5}, {5, 5}}, 2}, 0), KeyRecord {});
    EXPECT_NE(base.keyOfChild(node, single(kPassPoint), 0).key, 0u);
}

TEST_F(KeyTableTest, CopiesAtLoopDepthTwoAndDeeperHaveKeysOfTheirOwn)
{
    MoveNode* black = play(root, 0, {2, 3});
    MoveNode* white = play(black, 1, {4, 4});
    // Depths 0 and 1 share one key; from depth 2 up each key is the plain key xor
    // loopDepthKey(depth), and all of them differ.
    const std::uint64_t plain = go.keyOfNode(white, 0).key;
    EXPECT_EQ(go.keyOfNode(white, 1).key, plain);
    std::vector<std::uint64_t> keys {plain};
    for (int depth = 2; depth <= 6; ++depth) {
        const std::uint64_t deeper = go.keyOfNode(white, depth).key;
        EXPECT_EQ(deeper, plain ^ DBHashTable::loopDepthKey(depth));
        EXPECT_EQ(std::count(keys.begin(), keys.end(), deeper), 0) << depth;
        keys.push_back(deeper);
    }
    // The three key operations agree.
    EXPECT_EQ(go.keyOfChild(black, single({4, 4}), 3).key, go.keyOfNode(white, 3).key);
    const KeyMove moves[] = {single({4, 4})};
    EXPECT_EQ(go.keyAfterMoves(black, moves, 3).key, go.keyOfNode(white, 3).key);
    // Frozen: stored keys depend on it.
    EXPECT_EQ(DBHashTable::loopDepthKey(0), 0u);
    EXPECT_EQ(DBHashTable::loopDepthKey(1), 0u);
    EXPECT_NE(DBHashTable::loopDepthKey(2), 0u);
}

} // namespace
