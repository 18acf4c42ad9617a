/*
 * Checks that a BFS tag on a move node reads back what it writes. A fresh tag writes its sixteen
 * default values around the key. Values taken from text that are not valid numbers read back as no
 * value. Values past the fixed count are dropped, and other tags on the node are kept. Written
 * tags only reach tagText after flushAllTags, so each check of the text flushes first.
 */
#include "joblevel/framework/BfsTag.h"

#include "record/GameTree.h"
#include "record/TagTable.h"

#include <gtest/gtest.h>

namespace job_level::framework {
namespace {

class BfsTagTest : public testing::Test {
protected:
    void SetUp() override
    {
        move = new MoveNode;
        appendChild(root, move);
    }
    // Flushing here leaves no tag write pending once the test ends.
    void TearDown() override { flushAllTags(); }

    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    MoveNode* move = nullptr;
};

TEST_F(BfsTagTest, ANewTagHasTheSixteenDefaultsAndSurvivesWriting)
{
    EXPECT_FALSE(BfsTag::read(move));
    BfsTag tag;
    // The largest 64-bit unsigned value, showing that the key keeps all 64 bits through its text
    // form.
    tag.setUnsigned(BfsTag::kKey, 18446744073709551615ull);
    tag.write(move);
    flushAllTags();
    EXPECT_EQ(move->tagText.view(), "BFS[N][N][N][Y][18446744073709551615][0][0][0][0][0][0][][][0][][N]");
    std::optional<BfsTag> read = BfsTag::read(move);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->key(), 18446744073709551615ull);
    EXPECT_EQ(read->symmetry(), 0);
    EXPECT_EQ(read->values, tag.values);
}

TEST_F(BfsTagTest, ValuesFromAFileAreNumbersOrNothing)
{
    // Fourteen values: the key has text after its number, symmetry 9 and base key -5 are out of
    // range, and the fourteenth value is a letter. Each of these reads back as no value rather
    // than as a partial number.
    move->tagText = "BFS[N][N][N][Y][12; DROP TABLE Moves][9][0][-5][0][0][0][][][x]";
    std::optional<BfsTag> tag = BfsTag::read(move);
    ASSERT_TRUE(tag);
    EXPECT_FALSE(tag->key());
    EXPECT_FALSE(tag->symmetry()); // 9 is no symmetry
    EXPECT_FALSE(tag->baseKey()); // negative
    EXPECT_FALSE(tag->number(BfsTag::kOpenLocalJobs));
    // Values the file does not have keep their defaults.
    EXPECT_EQ(tag->values[BfsTag::kResendArgument], "");
    EXPECT_EQ(tag->values[BfsTag::kTwin], "N");
}

TEST_F(BfsTagTest, ExtraValuesAreDroppedAndWritingReplacesTheTag)
{
    // Eighteen values, two more than kValueCount, followed by a second tag C on the same node.
    move->tagText = "BFS[a][b][c][d][1][2][3][4][5][6][7][8][9][10][11][12][13][14]C[x]";
    std::optional<BfsTag> tag = BfsTag::read(move);
    ASSERT_TRUE(tag);
    // The last kept index holds the sixteenth written value; the "13" and "14" after it are gone.
    EXPECT_EQ(tag->values[15], "12");
    tag->setNumber(BfsTag::kOpenLocalJobs, 3);
    tag->write(move);
    flushAllTags();
    // Writing rewrites the BFS tag with exactly kValueCount values and leaves the C tag untouched.
    EXPECT_EQ(readTagValues(move, "BFS").size(), BfsTag::kValueCount);
    EXPECT_EQ(BfsTag::read(move)->number(BfsTag::kOpenLocalJobs), 3);
    EXPECT_EQ(readTagValues(move, "C"), std::vector<std::string> {"x"});
}

} // namespace
} // namespace job_level::framework
