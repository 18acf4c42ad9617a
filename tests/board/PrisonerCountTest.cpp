/*
 * Checks countPrisoners, which replays the line from the root to a node and counts the stones each
 * side has captured, on a table of small records and on both branches of a fork.
 */
#include "board/PrisonerCount.h"

#include "BoardTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct PrisonerCase {
    const char* what;
    const char* sgf; // counted at the end of the main line
    // Passed explicitly; the record without SZ is counted as 19 x 19.
    int size;
    // Stones captured by Black; byWhite counts the reverse.
    int byBlack;
    int byWhite;
};

// In the summed case W[ab] takes B[aa]; the final B[aa] then takes W[ba] and W[ab], two one-stone
// groups whose only liberty was aa.
const PrisonerCase kCases[] = {
    {"a corner stone", "(;SZ[7];B[aa];W[ba];B[gg];W[ab])", 7, 0, 1},
    {"a group of two", "(;SZ[7];B[ca];W[aa];B[ab];W[ba];B[bb])", 7, 2, 0},
    {"two groups with one stone", "(;SZ[7]AB[ca][bb][ac]AW[ba][ab];B[aa])", 7, 2, 0},
    {"captures add up along the line",
        "(;SZ[7];B[aa];W[ba];B[gg];W[ab];B[ca];W[gf];B[bb];W[ge];B[ac];W[gd];B[aa])", 7, 2, 1},
    {"stones removed by AE are no prisoners", "(;SZ[7]AB[aa]AW[bb];AE[aa][bb];W[cc])", 7, 0, 0},
    {"setup in a later node is on the board", "(;SZ[7];B[dd];AB[ca][bb]AW[ba];B[aa])", 7, 1, 0},
    {"passes and a move without capture", "(;SZ[7];B[aa];W[];B[ba];W[bb])", 7, 0, 0},
    {"a 19 x 19 record", "(;B[sa];W[ra];B[ss];W[sb])", 19, 0, 1},
};

} // namespace

TEST(PrisonerCountTest, CapturesOfTheLineOfPlayAreCountedForEachSide)
{
    for (const PrisonerCase& c : kCases) {
        TestTree tree(c.sgf);
        const PrisonerCount count = countPrisoners(tree.mainLineEnd(), c.size);
        EXPECT_EQ(count.byBlack, c.byBlack) << c.what;
        EXPECT_EQ(count.byWhite, c.byWhite) << c.what;
    }
}

TEST(PrisonerCountTest, EachVariationCountsItsOwnLine)
{
    TestTree tree("(;SZ[7];B[aa];W[ba](;B[gg];W[ab])(;B[ab];W[gg]))");
    BaseNode* fork = tree.root->down->down;
    // The node two below the root is the fork, and its first child begins the first variation.
    ASSERT_TRUE(fork->down && fork->down->isBranch());
    BaseNode* first = fork->down;
    BaseNode* second = first->getRight();
    ASSERT_NE(second, nullptr);
    auto lineEnd = [](BaseNode* n) {
        while (n->down)
            n = n->down;
        return n;
    };
    // Only the first variation holds W[ab], which captures B[aa].
    EXPECT_EQ(countPrisoners(lineEnd(first), 7).byWhite, 1);
    EXPECT_EQ(countPrisoners(lineEnd(second), 7).byWhite, 0);
    // Before the capture, and at the root.
    EXPECT_EQ(countPrisoners(lineEnd(first)->up, 7).byWhite, 0);
    EXPECT_EQ(countPrisoners(tree.root, 7).byBlack, 0);
    // A null node counts nothing.
    EXPECT_EQ(countPrisoners(nullptr, 7).byBlack, 0);
}
