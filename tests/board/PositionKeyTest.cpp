/*
 * Pins the position key scheme. Table entries are drawn in a fixed order from a seeded MT19937-64,
 * and keys of fixed records are frozen. A key is the XOR of one stone key per stone, chosen by
 * colour and by the stone's age within that colour's list, plus a side key and a pass key. The
 * tests also check that child and move-sequence keys agree with keys of played nodes. Off-board or
 * overflowing input must give no key, and the symmetry keys must map transformed positions to the
 * same key.
 */
#include "BoardTestSupport.h"
#include "board/BoardSymmetry.h"
#include "board/PositionKeyCalculator.h"

#include <gtest/gtest.h>
#include <random>

namespace {

const PositionKeyTable& table(int size)
{
    // Dereferenced without a check, so every size used here must have a table.
    return *PositionKeyTable::forSize(size);
}

std::uint64_t keyOf(int size, const std::string& sgf)
{
    TestTree tree(sgf);
    PositionKeyCalculator calculator(table(size));
    // mainLineEnd gives the record's last node, so the key is that of the final position.
    std::optional<std::uint64_t> key = calculator.keyOfNode(tree.mainLineEnd());
    EXPECT_TRUE(key.has_value()) << sgf;
    // A missing key has already failed the expectation above; returning 0 only lets the caller's
    // comparison run.
    return key.value_or(0);
}

int pointIndex(int size, int x, int y)
{
    // stoneKey takes this row-major index, even though the table is filled column by column.
    return x + size * y;
}

} // namespace

// These values are the Hashkeys that job-level databases store: they must
// never change.
TEST(PositionKeyTest, RandomKeysAreDrawnInTheFrozenOrder)
{
    const PositionKeyTable& t7 = table(7);
    // The first outputs of MT19937-64 seeded with 0 are K[0][0], K[0][1], ...
    EXPECT_EQ(t7.stoneKey(0, 0, 0), 2947667278772165694u);
    EXPECT_EQ(t7.stoneKey(0, 0, 1), 18301848765998365067u);
    EXPECT_EQ(t7.stoneKey(0, 0, 2), 729919693006235833u);
    // x outer, y inner: (0, 1) takes the 723rd output, (1, 0) the 5055th.
    EXPECT_EQ(t7.stoneKey(0, pointIndex(7, 0, 1), 0), 1342292035594008429u);
    // With x outer and 722 slots per point, column 0 takes 7 * 722 = 5054 outputs before (1, 0) is
    // reached.
    EXPECT_EQ(t7.stoneKey(0, pointIndex(7, 1, 0), 0), 11768436919491204442u);
    // Then the 722 pass keys and the side key.
    EXPECT_EQ(t7.passKey(0), 15708321001455406055u);
    EXPECT_EQ(t7.passKey(1), 8804157884907186045u);
    EXPECT_EQ(t7.sideKey(), 16675464190450348754u);

    const PositionKeyTable& t19 = table(19);
    // With the same seed, the 19 x 19 table starts with the same stone keys; its pass and side
    // keys differ because 361 points of stone keys come before them.
    EXPECT_EQ(t19.stoneKey(0, 0, 0), 2947667278772165694u);
    EXPECT_EQ(t19.passKey(0), 14453706119933145919u);
    EXPECT_EQ(t19.passKey(1), 14305702728449114293u);
    EXPECT_EQ(t19.sideKey(), 5913667028302951190u);
}

TEST(PositionKeyTest, KeysOfFixedPositionsAreFrozen)
{
    struct Case {
        int size;
        const char* sgf;
        std::uint64_t key;
    };
    const Case cases[] = {
        {7, "(;SZ[7];B[dd])", 9972963061320051041u},
        {7, "(;SZ[7];B[dd];W[cc];B[ee];W[])", 12958349847173535738u},
        {7, "(;SZ[7];B[aa];W[ba];B[gg];W[ab])", 8895404196943443043u},
        {19, "(;SZ[19];B[pd];W[dp];B[pp];W[dd];B[fq];W[])", 4563388036328407987u},
        {19, "(;SZ[19];B[pd];W[dp];B[pp];W[dd];B[fq];W[cn];B[])", 5217217553395990510u},
        {19, "(;SZ[19];B[aa];W[ba];B[ss];W[ab];B[rs])", 14178589856997729957u},
    };
    // Any change to the drawing order or to the XOR rule shows up here.
    for (const Case& c : cases)
        EXPECT_EQ(keyOf(c.size, c.sgf), c.key) << c.sgf;
}

TEST(PositionKeyTest, KeyIsTheXorOverStoneListsSideAndPass)
{
    const PositionKeyTable& t = table(7);
    // Coordinates are zero-based, so dd is (3, 3).
    const int dd = pointIndex(7, 3, 3);
    const int cc = pointIndex(7, 2, 2);
    const int ee = pointIndex(7, 4, 4);
    // Black: ee is the most recent (slot 0), dd the one before (slot 2);
    // White: cc (slot 1); the last move is a white pass.
    EXPECT_EQ(keyOf(7, "(;SZ[7];B[dd];W[cc];B[ee];W[])"),
        t.stoneKey(0, ee, 0) ^ t.stoneKey(0, dd, 2) ^ t.stoneKey(0, cc, 1) ^ t.sideKey() ^ t.passKey(1));
    // A black pass adds P[0] and no side key; captures do not change the lists.
    EXPECT_EQ(
        keyOf(7, "(;SZ[7];B[dd];W[cc];B[])"), t.stoneKey(0, dd, 2 * 0) ^ t.stoneKey(0, cc, 1) ^ t.passKey(0));
    // Slots interleave colours: Black uses 2 * age and White 2 * age + 1, with age 0 for the most
    // recent stone. The side key is present when White moved last, and B[aa] keeps slot 2 even
    // though W[ab] captured it.
    EXPECT_EQ(keyOf(7, "(;SZ[7];B[aa];W[ba];B[gg];W[ab])"),
        t.stoneKey(0, pointIndex(7, 6, 6), 0) ^ t.stoneKey(0, pointIndex(7, 0, 0), 2)
            ^ t.stoneKey(0, pointIndex(7, 0, 1), 1) ^ t.stoneKey(0, pointIndex(7, 1, 0), 3) ^ t.sideKey());
    // Transpositions differ: a stone's key depends on its place in its list.
    EXPECT_NE(keyOf(7, "(;SZ[7];B[dd];W[cc];B[ee];W[])"), keyOf(7, "(;SZ[7];B[ee];W[cc];B[dd];W[])"));
    // Moves off the board and nodes without a stone are not in the lists.
    EXPECT_EQ(keyOf(7, "(;SZ[7];B[dd];W[hh];B[ee])"), t.stoneKey(0, ee, 0) ^ t.stoneKey(0, dd, 2));
}

TEST(PositionKeyTest, NodesWithoutAPositionOfTheirOwn)
{
    TestTree tree("(;SZ[7];B[dd](;W[cc];C[x]BG[0x000000][AA])(;W[ee]))");
    PositionKeyCalculator calculator(table(7));
    // The empty root has key 0: no stones, no side key and no pass key.
    EXPECT_EQ(calculator.keyOfNode(tree.root), 0u);
    EXPECT_EQ(calculator.keyOfNode(nullptr), std::nullopt);
    BaseNode* fork = tree.root->down;
    // fork->down is the branch node between the two variations, and it has no key.
    EXPECT_EQ(calculator.keyOfNode(fork->down), std::nullopt);
    // The marks-only node below W[cc] shows the position after W[cc].
    BaseNode* white = fork->down->down;
    ASSERT_FALSE(static_cast<MoveNode*>(white->down)->hasStone);
    EXPECT_EQ(calculator.keyOfNode(white->down), calculator.keyOfNode(white));
    // keyOfChild from the marks-only node builds on the same position, so a one-point move there
    // matches the same move from W[cc].
    EXPECT_EQ(calculator.keyOfChild(white->down, {{{1, 1}}}), calculator.keyOfChild(white, {{{1, 1}}}));
}

TEST(PositionKeyTest, ChildAndMoveSequenceKeysMatchThePlayedNodes)
{
    std::mt19937 random(11);
    for (int size : {7, 19, 25, 35}) {
        TestTree tree;
        PositionKeyCalculator calculator(table(size));
        BaseNode* node = tree.root;
        std::vector<KeyMove> line;
        for (int i = 0; i < 60; ++i) {
            const int colour = i % 2;
            // Points may repeat, because keys do not check legality.
            BoardPoint p {static_cast<int>(random() % size), static_cast<int>(random() % size)};
            if (random() % 10 == 0)
                p = kPassPoint;
            // One point, padded with a pass point in the second place.
            const KeyMove move {{p, kPassPoint}, 1};
            // Taken before the node exists, so the prediction cannot read the child.
            const std::optional<std::uint64_t> childKey = calculator.keyOfChild(node, move);
            node = play(node, colour, p.x, p.y);
            line.push_back(move);
            ASSERT_TRUE(childKey.has_value());
            EXPECT_EQ(childKey, calculator.keyOfNode(node)) << size << " move " << i;
        }
        // From the root and from the middle of the line.
        EXPECT_EQ(calculator.keyAfterMoves(tree.root, line), calculator.keyOfNode(node));
        BaseNode* middle = node;
        // Climbing 25 nodes from the 60th move lands after the 35th, so the last 25 moves of the
        // line lead back to node.
        for (int i = 0; i < 25; ++i)
            middle = middle->up;
        EXPECT_EQ(calculator.keyAfterMoves(middle, std::span(line).subspan(35)), calculator.keyOfNode(node));
        EXPECT_EQ(calculator.keyAfterMoves(middle, {}), calculator.keyOfNode(middle));
    }
}

TEST(PositionKeyTest, StonesThatAreNotFreeGiveNoKey)
{
    TestTree tree("(;SZ[7];B[dd])");
    PositionKeyCalculator calculator(table(7));
    BaseNode* black = tree.mainLineEnd();
    // Off-board coordinates on either side make the child keyless.
    EXPECT_EQ(calculator.keyOfChild(black, {{{7, 0}}}), std::nullopt);
    EXPECT_EQ(calculator.keyOfChild(black, {{{-1, 3}}}), std::nullopt);
    // This move, with two equal points and a count of 3, gives no key.
    EXPECT_EQ(calculator.keyOfChild(black, {{{0, 0}, {0, 0}}, 3}), std::nullopt);
    // One bad move spoils the whole sequence, even though the move before it is fine.
    EXPECT_EQ(calculator.keyAfterMoves(black, std::vector<KeyMove> {{{{0, 0}}}, {{{9, 9}}}}), std::nullopt);
    // A child of the root is Black's; after a black move White plays first.
    const PositionKeyTable& t = table(7);
    // The root's child is Black's move, so placing (3, 3) there gives the key of the B[dd] node.
    EXPECT_EQ(calculator.keyOfChild(tree.root, {{{3, 3}}}), calculator.keyOfNode(black));
    EXPECT_EQ(calculator.keyAfterMoves(black, std::vector<KeyMove> {{{{0, 0}}}}),
        t.stoneKey(0, pointIndex(7, 3, 3), 0) ^ t.stoneKey(0, 0, 1) ^ t.sideKey());
    // A two-stone move and a two-stone pass.
    EXPECT_EQ(calculator.keyOfChild(black, {{{0, 0}, {1, 0}}, 2}),
        t.stoneKey(0, pointIndex(7, 3, 3), 0) ^ t.stoneKey(0, 1, 1) ^ t.stoneKey(0, 0, 3) ^ t.sideKey());
    // In the two-stone move above, (1, 0), listed second, took the newer slot 1 and (0, 0) slot 3.
    // A two-point pass adds no stones, only the side key and White's pass key.
    EXPECT_EQ(calculator.keyOfChild(black, {{kPassPoint, kPassPoint}, 2}),
        t.stoneKey(0, pointIndex(7, 3, 3), 0) ^ t.sideKey() ^ t.passKey(1));
}

TEST(PositionKeyTest, LinesLongerThanTheTableGiveNoKey)
{
    // Black plays, White passes: black stones fill slots 0, 2, ..., 720.
    TestTree tree;
    BaseNode* node = tree.root;
    const int maxStones = PositionKeyTable::kMaxStonesPerColour;
    for (int i = 0; i < maxStones; ++i)
        node = play(play(node, 0, i % 19, (i / 19) % 19), 1, -1, -1);
    PositionKeyCalculator calculator(table(19));
    // Exactly kMaxStonesPerColour black stones still fit.
    EXPECT_TRUE(calculator.keyOfNode(node).has_value());
    // Read right after keyOfNode(node), blackStones holds that node's black stones.
    EXPECT_EQ(calculator.blackStones().size(), static_cast<std::size_t>(maxStones));
    // One more black stone, whether predicted or played, overflows the table, and a later pass
    // does not bring the key back.
    EXPECT_EQ(calculator.keyOfChild(node, {{{0, 0}}}), std::nullopt);
    MoveNode* over = play(node, 0, 5, 5);
    EXPECT_EQ(calculator.keyOfNode(over), std::nullopt);
    EXPECT_EQ(calculator.keyOfNode(play(over, 1, -1, -1)), std::nullopt);
}

TEST(PositionKeyTest, SymmetryTablesFollowTheStonesOfTheTransformedPosition)
{
    std::mt19937 random(5);
    for (int size : {7, 8, 19}) {
        // A fresh pair of calculators is built for each symmetry; the random stream continues, so
        // each symmetry sees different stones.
        for (int s = 0; s < kSymmetryCount; ++s) {
            PositionKeyCalculator original(table(size));
            PositionKeyCalculator transformed(table(size));
            for (int i = 0; i < 30; ++i) {
                BoardPoint p {static_cast<int>(random() % size), static_cast<int>(random() % size)};
                original.addStone(p, i % 2);
                transformed.addStone(symmetryTransform(s, size, p), i % 2);
            }
            // keyFor(s) of the transformed stones must equal the identity key of the original
            // stones, so symmetric positions can be matched.
            EXPECT_EQ(transformed.keyFor(s), original.keyFor(0)) << size << " symmetry " << s;
        }
        PositionKeyCalculator calculator(table(size));
        // A symmetry index one past the last gives no key.
        EXPECT_EQ(calculator.keyFor(kSymmetryCount), std::nullopt);
    }
}
