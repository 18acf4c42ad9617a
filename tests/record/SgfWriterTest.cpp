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

// Files that other programs read as this editor does: lower-case points,
// every root property inside the root node, ":" unescaped, standard marks as
// their own properties, the charset named.
TEST_F(SgfWriterTest, WritesStandardFiles)
{
    const std::pair<std::string, std::string> cases[] = {
        {"(;SZ[19];B[pd];W[dp])", "(;CA[UTF-8]GM[1]SZ[19];B[pd];W[dp])"},
        {"(;B[PD];W[DP])", "(;CA[UTF-8]GM[1];B[pd];W[dp])"},
        {"(;B[aa])C[note]", "(;C[note]CA[UTF-8]GM[1];B[aa])"},
        {"(;B[aa](;W[bb])C[first]XX[1](;W[cc]C[x]))",
            "(;CA[UTF-8]GM[1];B[aa](;W[bb]C[first]XX[1])(;W[cc]C[x]))"},
        {"(;B[aa]C[a\\]b:c\\\\d]LB[cn:a\\:b])", "(;CA[UTF-8]GM[1];B[aa]C[a\\]b:c\\\\d]LB[cn:a:b])"},
        {"(;B[];W[tt])", "(;CA[UTF-8]GM[1];B[];W[])"},
        {"(;B[aa];MA[CC][dd:de];W[bb])", "(;CA[UTF-8]GM[1];B[aa];MA[cc][dd][de];W[bb])"},
        {"(;B[aa];SYM[\xEF\xBC\xB8,0x0080c0][CC];W[bb])", "(;CA[UTF-8]GM[1];B[aa];MA[cc];W[bb])"},
        {"(;AB[aa:ab];W[bb])", "(;AB[aa][ab]CA[UTF-8]GM[1];W[bb])"},
        {"(;GM[1];B[a];W[bb])", "(;CA[UTF-8]GM[1];B[a];W[bb])"},
        {"(;CA[latin1]C[\xE9];B[aa])", "(;C[\xE9]CA[latin1]GM[1];B[aa])"},
        // A CA found after the last ")" names another charset than the one
        // the text was read in: the file gets the true one.
        {"(;C[\xA4\x40];B[aa])CA[latin1]", "(;C[\xA4@]CA[Big5]GM[1];B[aa])"},
        // A CA this program does not know stays, followed by the charset.
        {"(;CA[x-unknown]C[\xA4\x40];B[aa])", "(;C[\xA4@]CA[x-unknown][Big5]GM[1];B[aa])"},
        {"(;SZ[35];B[Ac];W[zz])", "(;CA[UTF-8]GM[1]SZ[35];B[Ac];W[zz])"},
        {"(;GM[1];B[aa](;W[bb])(;W[cc];B[dd](;W[ee])(;W[ff])))",
            "(;CA[UTF-8]GM[1];B[aa](;W[bb])(;W[cc];B[dd](;W[ee])(;W[ff])))"},
        // A lone Big5 lead byte gets a backslash, so it cannot pair with "]".
        {"(;CA[Big5]C[\\\xA4];W[bb]C[\xA4:x])", "(;C[\\\xA4]CA[Big5]GM[1];W[bb]C[\\\xA4:x])"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(rewrite(text), written) << text;
}

TEST_F(SgfWriterTest, AVariationHeadsCommentAndTagsGoIntoItsFirstNode)
{
    ASSERT_TRUE(parser.parseSgf("(;B[aa](;W[bb]C[own]XX[1])(;W[cc]))", root));
    // Heads get comments and tags by editing; a file has no node for them.
    BaseNode* first = root->down->down;
    BaseNode* second = first->getRight();
    first->comment = "head";
    addTagValue(first, "XX", "2");
    addTagValue(first, "AA", "3");
    deleteSubtree(second->down);
    second->comment = "empty";
    EXPECT_EQ(
        writeSgf(root, serializer), "(;CA[UTF-8]GM[1];B[aa](;W[bb]C[own\nhead]AA[3]XX[1][2])(;C[empty]))");
}

TEST_F(SgfWriterTest, ColourOtherThanBlackOrWhiteIsAQuestionMark)
{
    auto* move = new MoveNode;
    move->color = 2;
    appendChild(root, move);
    EXPECT_EQ(writeSgf(root, serializer), "(;CA[UTF-8]GM[1];?[aa])");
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
    EXPECT_EQ(written, "(;C[\xA4\x5D]CA[Big5]GM[1]XX[\xB3\x5C\xA4\x5D];B[aa]C[\xB3\x5C\\]\xA4\x5D])");
    EXPECT_EQ(rewrite(written), written);
    EXPECT_EQ(root->comment, "\xA4\x5D");
}

TEST_F(SgfWriterTest, SubtreeAndPathTexts)
{
    EXPECT_TRUE(parser.parseSgf("(;B[aa];W[bb](;B[cc]C[x];W[dd])(;B[ee]))", root));
    const BaseNode* w = root->down->down;
    std::string text;
    serializer.writePathTo(text, w);
    EXPECT_EQ(text, ";B[aa];W[bb]");
    serializer.writeSubtree(text, w->down); // a variation head
    EXPECT_EQ(text, ";B[aa];W[bb];B[cc]C[x];W[dd]");
    serializer.writeSubtree(text, w);
    EXPECT_EQ(text, ";B[aa];W[bb](;B[cc]C[x];W[dd])(;B[ee])");
    // The root's subtree is the whole tree, every variation of it.
    EXPECT_TRUE(parser.parseSgf("(;C[top](;B[aa];W[bb])(;B[cc]))", root));
    serializer.writeSubtree(text, root);
    EXPECT_EQ(text, "(;B[aa];W[bb])(;B[cc])");

    // The Go engine's job argument keeps upper-case points.
    const GoSgfSerializer engine(GoSgfSerializer::PointLetters::Engine);
    engine.writePathTo(text, root->down->down->down);
    EXPECT_EQ(text, ";B[AA];W[BB]");

    // One move's property replaces the text; a node without a stone has none.
    const auto* first = static_cast<const MoveNode*>(root->down->down);
    serializer.writeMove(text, first);
    EXPECT_EQ(text, "B[aa]");
    MoveNode empty;
    empty.hasStone = false;
    serializer.writeMove(text, &empty);
    EXPECT_EQ(text, "");
}
