/*
 * Tests the main-line listing: each node along the first variation gets a move number, its move
 * text and a position key equal to PositionKeyCalculator's key for that node; formatting, table
 * overflow and the SZ-derived board size are checked too.
 */
#include "board/MainLineKeys.h"

#include "BoardTestSupport.h"
#include "board/PositionKeyCalculator.h"
#include "record/TagTable.h"

#include <gtest/gtest.h>

TEST(MainLineKeysTest, ListsTheFirstVariationWithTheKeysOfItsNodes)
{
    TestTree tree("(;SZ[7];B[dd](;W[cc];C[marks only]SYM[A,0x000000][AA];B[])(;W[ee]))");
    const std::vector<MainLineKey> keys = mainLineKeys(tree.root, 7);
    ASSERT_EQ(keys.size(), 4u);
    PositionKeyCalculator calculator(*PositionKeyTable::forSize(7));
    BaseNode* black = tree.root->down;
    // black->down is the variation fork and the child of W[cc] holds only marks, so neither
    // appears in the list; the pass below the marks comes fourth.
    BaseNode* white = black->down->down;
    BaseNode* pass = white->down->down;
    const BaseNode* nodes[] = {tree.root, black, white, pass};
    const char* texts[] = {"root", "B[dd]", "W[cc]", "B[]"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].moveText, texts[i]);
        EXPECT_EQ(keys[i].moveNumber, static_cast<int>(i));
        EXPECT_EQ(keys[i].key, calculator.keyOfNode(nodes[i])) << i;
    }
    // A formatted line is number, text and key, with none when there is no key; the key of B[dd]
    // equals the frozen value in the position key tests.
    EXPECT_EQ(formatMainLineKey(keys[0]), "0 root 0");
    EXPECT_EQ(formatMainLineKey(keys[1]), "1 B[dd] 9972963061320051041");
    EXPECT_EQ(formatMainLineKey({12, "W[]", std::nullopt}), "12 W[] none");
}

TEST(MainLineKeysTest, KeysStopWhereTheLineOverflowsTheTable)
{
    TestTree tree;
    BaseNode* node = tree.root;
    for (int i = 0; i < PositionKeyTable::kMaxStonesPerColour + 1; ++i)
        node = play(play(node, 0, i % 7, (i / 7) % 7), 1, -1, -1);
    const std::vector<MainLineKey> keys = mainLineKeys(tree.root, 7);
    ASSERT_EQ(keys.size(), 2u * (PositionKeyTable::kMaxStonesPerColour + 1) + 1);
    // Entries are the root, then a black move and a pass per round; the third from last follows
    // the last black stone that fits, and the next black stone and the pass after it have no key.
    EXPECT_TRUE(keys[keys.size() - 3].key.has_value());
    EXPECT_EQ(keys[keys.size() - 2].key, std::nullopt);
    EXPECT_EQ(keys.back().key, std::nullopt);
    // A board larger than kMaxBoardSize gives no list at all.
    EXPECT_TRUE(mainLineKeys(tree.root, kMaxBoardSize + 1).empty());
}

TEST(MainLineKeysTest, BoardSizeComesFromTheRootsSzTag)
{
    const std::pair<const char*, int> cases[] = {
        {"", 19},
        {"SZ[9]", 9},
        {"SZ[13:13]", 13},
        {"SZ[13:9]", 19},
        {"SZ[0]", 19},
        {"SZ[53]", 19},
        {"SZ[35]", 35},
        {"SZ[x]", 19},
    };
    // Only a square size that boardSizeOfRecord accepts is used; a missing, non-square, zero,
    // too-large or non-numeric value falls back to 19.
    for (const auto& [tags, size] : cases) {
        TestTree tree;
        tree.root->tagText = tags;
        EXPECT_EQ(boardSizeOfRecord(tree.root), size) << tags;
    }
}
