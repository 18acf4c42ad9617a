/*
 * Checks that splitting a game record into a top file and sub-tree files loses nothing. Each test
 * splits text at a size limit into a temporary folder. joinSplit then reads TopTree.sgf, follows
 * each SUBTREE value it holds to its file and hangs that file's variations back below the node.
 * The joined tree is dumped without NODE and SUBTREE and compared with the record read directly.
 * Other tests pin exact file texts, the flat single-folder layout, refusal of input that is not
 * one whole game, and which sub-tree names subtreeFilePath accepts.
 */
#include "record/SubtreeFiles.h"

#include "base/FileIo.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/TagTable.h"
#include "sgf-gen/SgfGenerator.h"
#include "support/TempFolder.h"
#include "support/TreeDump.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A tree read from a file or a text.
struct Record {
    // True for a complete read.
    bool read(std::string_view text) { return parser.parseSgf(text, root.get()) && !parser.partial(); }
    // Fails both when the file cannot be read and when its text does not parse completely.
    bool readFile(const fs::path& file)
    {
        auto text = readWholeFile(file);
        // The short-circuit tests text before *text is used.
        return text && read(*text);
    }

    GoSgfParser parser;
    // Each Record has its own root, so a part file's tree can be cut apart without touching the
    // top file's tree.
    const TreeRoot root = createRoot();
};

// Gathers every node reachable through down and right links, using an explicit stack instead of
// recursion. The down child is pushed last, so it is visited before the right sibling. root must
// be non-null, because its links are read at once.
std::vector<BaseNode*> allNodes(BaseNode* root)
{
    std::vector<BaseNode*> nodes;
    std::vector<BaseNode*> pending {root};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        if (node->getRight())
            pending.push_back(node->getRight());
        if (node->down)
            pending.push_back(node->down);
    }
    return nodes;
}

// The tree without the NODE and SUBTREE properties the split adds.
std::string dumpWithoutSplitTags(BranchNode* root)
{
    for (BaseNode* node : allNodes(root)) {
        // A node without tag text has no NODE or SUBTREE to remove.
        if (node->tagText.empty())
            continue;
        removeTag(node, "NODE");
        removeTag(node, "SUBTREE");
    }
    // removeTag edits a cached table, and tagText changes only when the tables are written back
    // (see NodeTagsAreCachedUntilCommitted). The flush must therefore come before dumpTree reads
    // tagText.
    flushAllTags();
    return dumpTree(root);
}

// Reads the top file and puts every sub-tree file back below the node whose
// SUBTREE names it: the variations inside the file's last line node go
// below that node. Returns the joined tree's dump, or why it failed.
std::string joinSplit(const SplitResult& result)
{
    Record top;
    // On failure a message is returned in place of a dump, so the caller's EXPECT_EQ prints why
    // the join failed.
    if (!top.readFile(result.topTree))
        return "TopTree.sgf does not read completely";
    // The node list is built once, before any graft. Nodes brought in from part files are never
    // visited, so only SUBTREE values found in the top file are followed.
    for (BaseNode* node : allNodes(top.root.get())) {
        std::vector<std::string> subtree = readTagValues(node, "SUBTREE");
        if (subtree.empty())
            continue;
        std::string error;
        // Resolves the name against TopTree.sgf's folder. On refusal it fills error and returns
        // nothing.
        auto path = subtreeFilePath(result.topTree, subtree.front(), error);
        if (!path)
            return error;
        // The flat layout requires every sub-tree file to sit directly in the split's folder.
        if (path->parent_path() != result.directory)
            return "a sub-tree file outside the split's folder: " + path->string();
        Record part;
        if (!part.readFile(*path))
            return path->string() + " does not read completely";
        // The part file repeats the moves from the root down to its node. Walking down while the
        // next node is a move stops at that node, and the row of variations below it is what
        // belongs under node. In Node_3.sgf the walk passes B[aa], W[bb] and B[dd] and stops at
        // B[dd], whose down is the variation (;W[ee];B[ff]).
        BaseNode* last = part.root.get();
        while (last->down && last->down->isMove())
            last = last->down;
        // In the top file, a node that names a sub-tree file must have lost its variations;
        // otherwise the graft below would overwrite them.
        if (node->down)
            return "the node with SUBTREE " + subtree.front() + " kept its variations";
        BaseNode* row = last->down;
        // Cuts the row off the part's tree before part is destroyed at the end of this iteration.
        last->down = nullptr;
        node->down = row;
        // Each variation of the row gets node as its up link. checkTreeLinks below checks these
        // links.
        for (BaseNode* b = row; b; b = b->getRight())
            b->up = node;
    }
    // checkTreeLinks returns an empty text when every link agrees.
    EXPECT_EQ(checkTreeLinks(top.root.get()), "");
    return dumpWithoutSplitTags(top.root.get());
}

// Reads the unsplit text through the same parser and the same tag-stripping dump, so both sides of
// the comparison are produced the same way.
std::string originalTree(std::string_view text)
{
    Record original;
    EXPECT_TRUE(original.read(text));
    return dumpWithoutSplitTags(original.root.get());
}

class SubtreeFilesTest : public ::testing::Test {
protected:
    // Always writes into folder/game. On failure it prints the first failure message with the
    // expectation.
    SplitResult split(std::string_view text, long long limit)
    {
        SplitResult result = splitRecordText(text, folder / "game", limit);
        EXPECT_TRUE(result.ok()) << (result.failures.empty() ? "" : result.failures.front());
        return result;
    }
    // Every entry of the split's folder is a file: no folder per level.
    bool folderIsFlat() const
    {
        for (const auto& entry : fs::directory_iterator(folder / "game"))
            if (!entry.is_regular_file())
                return false;
        return true;
    }

    TempFolder temp;
    // folder refers into temp. Members are initialized in declaration order, so temp must stay
    // declared first.
    const fs::path& folder = temp.path();
};

} // namespace

TEST_F(SubtreeFilesTest, SmallRecordsStayInTheTopFile)
{
    const std::string text = "(;GM[1];B[aa](;W[bb])(;W[cc]))";
    SplitResult result = split(text, 10);
    // At limit 10 nothing is moved out, so the top file is the only file written.
    EXPECT_EQ(result.written, std::vector<fs::path> {folder / "game" / "TopTree.sgf"});
    // NODE[1] marks the first variation even though no sub-tree file was made.
    EXPECT_EQ(readWholeFile(result.topTree), "(;GM[1];B[aa](;W[bb]NODE[1])(;W[cc]))");
    EXPECT_EQ(joinSplit(result), originalTree(text));
}

TEST_F(SubtreeFilesTest, SmallVariationsBelowLargeOnesGoToFilesInOneFolder)
{
    // Variations: 1 = (;W[bb]...) holding 2 and 3, where 3 holds 4; 5 = (;W[hh]).
    const std::string text = "(;GM[1];B[aa](;W[bb](;B[cc])(;B[dd](;W[ee];B[ff])))(;W[hh]))";
    SplitResult result = split(text, 2);
    // At limit 2, variation 1 stays in the top file. Variations 2, 3 and 5 are replaced by SUBTREE
    // names, and their contents are removed from the top file.
    EXPECT_EQ(readWholeFile(result.topTree),
        "(;GM[1];B[aa](;W[bb]NODE[1](;B[cc]NODE[2]SUBTREE[Node_2.sgf])(;B[dd]NODE[3]SUBTREE[Node_3.sgf]))"
        "(;W[hh]SUBTREE[Node_5.sgf]))");
    // A sub-tree file starts with the moves from the root down to its node, keeping their NODE
    // values, so it reads as a game on its own. Variation 4 stays inside it.
    EXPECT_EQ(readWholeFile(folder / "game" / "Node_3.sgf"),
        "(;GM[1];B[aa];W[bb]NODE[1];B[dd]NODE[3](;W[ee];B[ff]NODE[4]))");
    // TopTree.sgf plus Node_2.sgf, Node_3.sgf and Node_5.sgf.
    EXPECT_EQ(result.written.size(), 4u);
    EXPECT_TRUE(folderIsFlat());
    EXPECT_EQ(joinSplit(result), originalTree(text));
}

// Each of these once gave files that did not join back to the record.
TEST_F(SubtreeFilesTest, TheTokenStreamDecidesWhatIsAVariation)
{
    // Each case is split at limits 1, 2 and 100, and each split is joined back and compared.
    const std::pair<const char*, std::string> cases[] = {
        {"a \"(\" inside a value before the first variation",
            "(;GM[1]C[Game (annotated)];B[aa]C[see (b)](;W[bb];B[cc])(;W[dd]))"},
        {"a record without variations", "(;GM[1];B[aa];W[bb])"},
        {"properties after a \")\" stay with their variation",
            "(;GM[1];B[aa](;W[bb];B[cc])C[head]XX[1](;W[dd](;B[ee])(;B[ff])C[inner]))C[root]"},
        {"a \"]\" and \";\" inside values", "(;GM[1]C[a\\];b];B[aa](;W[bb]C[(;x)])(;W[cc]))"},
        {"Big5 text whose second bytes are \"]\" and \"\\\"",
            "(;CA[Big5]C[\xA4\x5D\xB3\x5C];B[aa](;W[bb]C[\xA4\x5D])(;W[cc]))"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        for (long long limit : {1, 2, 100}) {
            SplitResult result = split(text, limit);
            EXPECT_EQ(joinSplit(result), originalTree(text)) << "limit " << limit;
            // Removes the split's folder, so files from one limit cannot satisfy the join at the
            // next limit.
            fs::remove_all(folder / "game");
        }
    }
    // A record without variations gets no NODE value even at limit 1; its top file is the text
    // unchanged.
    SplitResult plain = split("(;GM[1];B[aa];W[bb])", 1);
    EXPECT_EQ(readWholeFile(plain.topTree), "(;GM[1];B[aa];W[bb])");
}

TEST_F(SubtreeFilesTest, GeneratedRecordsJoinBack)
{
    for (std::uint64_t seed : {5u, 6u, 7u}) {
        GeneratorOptions options;
        options.seed = seed;
        options.nodes = 4000;
        options.branching = 0.05;
        // Only seed 6 produces Big5 text, so one of the three records tests multi-byte values.
        options.big5 = seed == 6;
        options.commentChance = 0.2;
        options.tagChance = 0.1;
        options.markChance = 0.1;
        options.maxNesting = 40;
        const std::string text = generateSgf(options);
        ASSERT_TRUE(writeFileAtomically(folder / "big.sgf", text));
        for (long long limit : {3, 50}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " limit " + std::to_string(limit));
            // splitRecordFile names the folder after the input file without its extension: big.sgf
            // gives folder/big.
            SplitResult result = splitRecordFile(folder / "big.sgf", limit);
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result.directory, folder / "big");
            // A 4000-node record with branching must produce more than three files at both limits,
            // so the join covers real sub-tree files.
            EXPECT_GT(result.written.size(), 3u);
            EXPECT_EQ(joinSplit(result), originalTree(text));
            fs::remove_all(folder / "big");
        }
    }
}

TEST_F(SubtreeFilesTest, DeeplyNestedRecordsSplitIntoOneFolderAndJoinBack)
{
    // 30,000 variations each inside the last: once one folder per level
    // (paths past PATH_MAX) and a walk over all ancestors per variation.
    constexpr int kDepth = 30000;
    std::string chain = "(;GM[1]";
    for (int i = 0; i < kDepth; ++i)
        chain += i % 2 ? "(;W[bb]" : "(;B[aa]";
    // One ")" for each of the kDepth open variations and one for the game.
    chain += std::string(kDepth + 1, ')');
    SplitResult result = split(chain, 100);
    // At limit 100 the 30,000-level chain yields exactly two files.
    EXPECT_EQ(result.written.size(), 2u);
    EXPECT_TRUE(folderIsFlat());
    EXPECT_EQ(joinSplit(result), originalTree(chain));

    // A comb: every level holds a leaf variation and the next level, so that
    // many leaves get files of their own.
    fs::remove_all(folder / "game");
    constexpr int kTeeth = 300;
    std::string comb = "(;GM[1]";
    for (int i = 0; i < kTeeth; ++i)
        comb += "(;B[aa]C[leaf " + std::to_string(i) + "])(;W[bb]";
    comb += std::string(kTeeth + 1, ')');
    SplitResult teeth = split(comb, 1);
    // With limit 1 the written count is pinned to kTeeth + 2.
    EXPECT_EQ(teeth.written.size(), static_cast<std::size_t>(kTeeth) + 2);
    EXPECT_TRUE(folderIsFlat());
    EXPECT_EQ(joinSplit(teeth), originalTree(comb));
}

TEST_F(SubtreeFilesTest, TextThatIsNotOneWholeGameIsNotSplit)
{
    // These are, in order: two games, an unclosed variation, an unterminated value, a stray
    // character, and empty text.
    for (const char* text : {"(;B[aa])(;B[bb])", "(;B[aa](;W[bb])", "(;B[aa]C[cut", "(;B[aa]#)", ""}) {
        SplitResult result = splitRecordText(text, folder / "game", 1);
        ASSERT_EQ(result.failures.size(), 1u) << text;
        // Each text gives exactly one failure that says nothing was written, and no TopTree.sgf
        // appears.
        EXPECT_NE(result.failures[0].find("nothing was written"), std::string::npos);
        EXPECT_TRUE(result.written.empty());
        EXPECT_FALSE(fs::exists(folder / "game" / "TopTree.sgf")) << text;
    }
    // A folder whose name looks like a record file is reported as a folder instead of being read.
    fs::create_directory(folder / "records.sgf");
    SplitResult folderInput = splitRecordFile(folder / "records.sgf", 1);
    ASSERT_EQ(folderInput.failures.size(), 1u);
    EXPECT_NE(folderInput.failures[0].find("is a folder"), std::string::npos);
}

TEST_F(SubtreeFilesTest, FailuresAreReportedAndTheVariationStaysInTheTopFile)
{
    const std::string text = "(;GM[1];B[aa](;W[bb];B[cc])(;W[dd]))";
    fs::create_directories(folder / "game");
    // A folder where the sub-tree file should go makes writing it fail.
    fs::create_directories(folder / "game" / "Node_1.sgf");
    // Writing Node_1.sgf fails because a folder has that name. The split still goes on and reports
    // one failure.
    SplitResult result = splitRecordText(text, folder / "game", 2);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(
        readWholeFile(result.topTree), "(;GM[1];B[aa](;W[bb];B[cc]NODE[1])(;W[dd]SUBTREE[Node_2.sgf]))");
}

TEST(SubtreePathTest, OnlyFilesBesideTheRecordAreOpened)
{
    const fs::path document = "/records/game/TopTree.sgf";
    std::string error;
    // A plain file name resolves beside the document.
    EXPECT_EQ(subtreeFilePath(document, "Node_5.sgf", error), fs::path("/records/game/Node_5.sgf"));
    // Older splits nested their files in folders.
    EXPECT_EQ(
        subtreeFilePath(document, "Node_1\\Node_5.sgf", error), fs::path("/records/game/Node_1/Node_5.sgf"));
    // Refused names: parent steps, an absolute path, a server path, a wrong extension, an empty
    // name and a leading "." step. Each refusal also fills error.
    for (const char* bad : {"..\\secret.sgf", "Node_1\\..\\..\\x.sgf", "/etc/passwd.sgf", "\\\\server\\x.sgf",
             "Node_1.txt", "", ".\\Node_1.sgf"}) {
        EXPECT_EQ(subtreeFilePath(document, bad, error), std::nullopt) << bad;
        EXPECT_FALSE(error.empty());
    }
    // With an empty document path there is no folder to resolve against, so nothing is returned.
    EXPECT_EQ(subtreeFilePath("", "Node_1.sgf", error), std::nullopt);
    // Surrounding spaces are ignored. Zero and text that is not a number both fall back to
    // kDefaultSplitLimit.
    EXPECT_EQ(splitLimitFromText(" 250 "), 250);
    EXPECT_EQ(splitLimitFromText("0"), kDefaultSplitLimit);
    EXPECT_EQ(splitLimitFromText("abc"), kDefaultSplitLimit);
}
