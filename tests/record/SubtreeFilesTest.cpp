#include "record/SubtreeFiles.h"

#include "base/FileIo.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "sgf-gen/SgfGenerator.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class SubtreeFilesTest : public ::testing::Test {
protected:
    // Reads a file and returns its moves in writing order, or "unreadable".
    std::string movesOf(const fs::path& file)
    {
        GoSgfParser parser;
        const TreeRoot root = createRoot();
        auto text = readWholeFile(file);
        if (text && parser.parseSgf(*text, root.get()) && !parser.partial())
            return std::to_string(countMoves(root.get()));
        return "unreadable";
    }

    TempFolder temp;
    const fs::path& folder = temp.path();
};

} // namespace

TEST_F(SubtreeFilesTest, SmallRecordsStayInTheTopFile)
{
    const std::string text = "(;GM[1];B[aa](;W[bb])(;W[cc]))";
    SplitResult result = splitRecordText(text, folder / "game", 10);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.written, std::vector<fs::path> {folder / "game" / "TopTree.sgf"});
    EXPECT_EQ(readWholeFile(result.topTree), "(;GM[1];B[aa](;W[bb]NODE[1])(;W[cc]))");
    EXPECT_EQ(movesOf(result.topTree), "3");
}

TEST_F(SubtreeFilesTest, LargeVariationsGoToFilesNamedByTheirAncestors)
{
    // Records: 1 = (;W[bb]...) with children 2 and 3, where 3 has child 4;
    // 5 = (;W[hh]).
    const std::string text = "(;GM[1];B[aa](;W[bb](;B[cc])(;B[dd](;W[ee];B[ff])))(;W[hh]))";
    SplitResult result = splitRecordText(text, folder / "game", 2);
    ASSERT_TRUE(result.ok()) << result.failures.front();
    const std::string top = *readWholeFile(result.topTree);
    EXPECT_EQ(top,
        "(;GM[1];B[aa](;W[bb]NODE[1](;B[cc]NODE[2]SUBTREE[Node_1\\\\Node_2.sgf])(;B[dd]NODE[3]"
        "SUBTREE[Node_1\\\\Node_3.sgf]))(;W[hh]SUBTREE[Node_5.sgf]))");
    EXPECT_EQ(readWholeFile(folder / "game" / "Node_1" / "Node_3.sgf"),
        "(;GM[1];B[aa];W[bb]NODE[1];B[dd]NODE[3](;W[ee];B[ff]NODE[4]))");
    EXPECT_EQ(movesOf(folder / "game" / "Node_1" / "Node_3.sgf"), "5");
    EXPECT_EQ(movesOf(folder / "game" / "Node_5.sgf"), "2");

    // The SUBTREE value reads back with single backslashes and leads to the file.
    GoSgfParser parser;
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    ASSERT_TRUE(parser.parseSgf(top, root));
    BaseNode* dd = root->down->down->down->down->getRight()->down;
    std::string error;
    auto path = subtreeFilePath(result.topTree, readTagValues(dd, "SUBTREE").at(0), error);
    ASSERT_TRUE(path);
    EXPECT_EQ(readTagValues(dd, "SUBTREE").at(0), "Node_1\\Node_3.sgf");
    EXPECT_TRUE(fs::exists(*path));
}

TEST_F(SubtreeFilesTest, EveryFileOfAGeneratedSplitReadsBack)
{
    GeneratorOptions options;
    options.seed = 5;
    options.nodes = 4000;
    options.branching = 0.05;
    options.big5 = true;
    options.commentChance = 0.2;
    ASSERT_TRUE(writeFileAtomically(folder / "big.sgf", generateSgf(options)));
    SplitResult result = splitRecordFile(folder / "big.sgf", 100);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.directory, folder / "big");
    EXPECT_GT(result.written.size(), 3u);
    for (const fs::path& file : result.written)
        EXPECT_NE(movesOf(file), "unreadable") << file;
}

TEST_F(SubtreeFilesTest, FailuresAreReportedAndTheVariationStaysInTheTopFile)
{
    const std::string text = "(;GM[1];B[aa](;W[bb];B[cc])(;W[dd]))";
    fs::create_directories(folder / "game");
    // A folder where the sub-tree file should go makes writing it fail.
    fs::create_directories(folder / "game" / "Node_1.sgf");
    SplitResult result = splitRecordText(text, folder / "game", 2);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(
        readWholeFile(result.topTree), "(;GM[1];B[aa](;W[bb];B[cc]NODE[1])(;W[dd]SUBTREE[Node_2.sgf]))");
}

TEST(SubtreePathTest, OnlyFilesBesideTheRecordAreOpened)
{
    const fs::path document = "/records/game/TopTree.sgf";
    std::string error;
    EXPECT_EQ(
        subtreeFilePath(document, "Node_1\\Node_5.sgf", error), fs::path("/records/game/Node_1/Node_5.sgf"));
    for (const char* bad : {"..\\secret.sgf", "Node_1\\..\\..\\x.sgf", "/etc/passwd.sgf", "\\\\server\\x.sgf",
             "Node_1.txt", "", ".\\Node_1.sgf"}) {
        EXPECT_EQ(subtreeFilePath(document, bad, error), std::nullopt) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(subtreeFilePath("", "Node_1.sgf", error), std::nullopt);
    EXPECT_EQ(splitLimitFromText(" 250 "), 250);
    EXPECT_EQ(splitLimitFromText("0"), kDefaultSplitLimit);
    EXPECT_EQ(splitLimitFromText("abc"), kDefaultSplitLimit);
}
