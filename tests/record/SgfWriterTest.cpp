#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "sgf-gen/SgfGenerator.h"
#include "support/TreeDump.h"

#include <gtest/gtest.h>

namespace {

class SgfWriterTest : public ::testing::Test {
protected:
    // Reads text, writes the tree back.
    std::string rewrite(const std::string& text)
    {
        EXPECT_TRUE(parser.parseSgf(text, root)) << text;
        return writeSgf(root, serializer);
    }
    GoSgfParser parser;
    GoSgfSerializer serializer;
    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
};

} // namespace

TEST_F(SgfWriterTest, WritesTheDialect)
{
    const std::pair<std::string, std::string> cases[] = {
        {"(;SZ[19];B[pd];W[dp])", "(;GM[1]SZ[19];B[PD];W[DP])"},
        {"(;B[aa])C[note]", "(;GM[1];B[AA])C[note]"},
        {"(;B[aa](;W[bb])C[first]XX[1](;W[cc]C[x]))", "(;GM[1];B[AA](;W[BB])C[first]XX[1](;W[CC]C[x]))"},
        {"(;B[aa]C[a\\]b:c\\\\d])", "(;GM[1];B[AA]C[a\\]b\\:c\\\\d])"},
        {"(;B[];W[tt])", "(;GM[1];B[];W[])"},
        {"(;B[aa];MA[cc];W[bb])", "(;GM[1];B[AA];SYM[\xEF\xBC\xB8,0x0080c0][CC];W[BB])"},
        {"(;B[a];W[bb])", "(;GM[1];B[a];W[BB])"},
        {"(;GM[1];B[aa](;W[bb])(;W[cc];B[dd](;W[ee])(;W[ff])))",
            "(;GM[1];B[AA](;W[BB])(;W[CC];B[DD](;W[EE])(;W[FF])))"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(rewrite(text), written) << text;
}

TEST_F(SgfWriterTest, ColourOtherThanBlackOrWhiteIsAQuestionMark)
{
    auto* move = new MoveNode;
    move->color = 2;
    appendChild(root, move);
    EXPECT_EQ(writeSgf(root, serializer), "(;GM[1];?[AA])");
}

TEST_F(SgfWriterTest, GeneratedRecordsRoundTrip)
{
    for (bool big5 : {false, true}) {
        GeneratorOptions options;
        options.seed = big5 ? 11 : 12;
        options.nodes = 3000;
        options.branching = 0.03;
        options.commentChance = 0.3;
        options.tagChance = 0.2;
        options.markChance = 0.2;
        options.big5 = big5;
        const std::string first = rewrite(generateSgf(options));
        EXPECT_EQ(parser.codePage(), big5 ? CodePage::Big5 : CodePage::Utf8);
        const std::string tree = dumpTree(root);
        const std::string second = rewrite(first);
        EXPECT_FALSE(parser.partial());
        EXPECT_EQ(dumpTree(root), tree);
        EXPECT_EQ(second, first);
    }
}

TEST_F(SgfWriterTest, BigFiveTrailBytesSurvive)
{
    // 許 and 也 end in "\" and "]"; in a tag, a comment and the root comment.
    const std::string text = "(;XX[\xB3\x5C\xA4\x5D];B[aa]C[\xB3\x5C\\]\xA4\x5D])C[\xA4\x5D]";
    const std::string written = rewrite(text);
    EXPECT_EQ(written, "(;GM[1]XX[\xB3\x5C\xA4\x5D];B[AA]C[\xB3\x5C\\]\xA4\x5D])C[\xA4\x5D]");
    EXPECT_EQ(rewrite(written), written);
    EXPECT_EQ(root->comment, "\xA4\x5D");
}

TEST_F(SgfWriterTest, SubtreeAndPathTexts)
{
    EXPECT_TRUE(parser.parseSgf("(;B[aa];W[bb](;B[cc]C[x];W[dd])(;B[ee]))", root));
    const BaseNode* w = root->down->down;
    std::string text;
    serializer.writePathTo(text, w);
    EXPECT_EQ(text, ";B[AA];W[BB]");
    serializer.writeSubtree(text, w->down); // a variation head
    EXPECT_EQ(text, ";B[AA];W[BB];B[CC]C[x];W[DD]");
    serializer.writeSubtree(text, w);
    EXPECT_EQ(text, ";B[AA];W[BB](;B[CC]C[x];W[DD])(;B[EE])");
}
