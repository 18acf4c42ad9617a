#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/StatusTextSink.h"
#include "record/TagTable.h"
#include "support/TreeDump.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

struct ReadCase {
    const char* name;
    std::string text;
    std::string tree;
    std::string log;
    bool result = true;
    int errorCode = 0;
    std::string errorText = "";
    bool partial = false;
};

class SgfReaderTest : public ::testing::Test {
protected:
    bool read(const std::string& text)
    {
        bool ok = parser.parseSgf(text, root);
        EXPECT_EQ(checkTreeLinks(root), "");
        return ok;
    }
    GoSgfParser parser;
    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
};

std::string notSupported(const std::string& id)
{
    return "Property '" + id + "' not supported.\n";
}

const std::string kGameInfo = "GameInfo property should appear in Root Node.\n";

} // namespace

TEST_F(SgfReaderTest, ReadsTheDialect)
{
    const ReadCase cases[] = {
        {"first node with handled properties folds into the root", "(;GM[1]SZ[19];B[pd];W[dp])",
            "{t=GM[1]SZ[19]};B15,3#1;W3,15#2", notSupported("SZ")},
        {"game properties beside a move in the first node go to the root",
            "(;GM[1]SZ[9]AB[aa]B[cc]C[x];W[dd])", "{t=AB[aa]GM[1]SZ[9]};B2,2#1{c=x};W3,3#2",
            notSupported("SZ") + notSupported("AB")},
        {"a game property in a later node stays there with a warning", "(;GM[1];B[aa]PB[x])",
            "{t=GM[1]};B0,0#1{t=PB[x]}", kGameInfo},
        {"unhandled first node is a root tag directly", "(;AP[x];B[aa])", "{t=AP[x]};B0,0#1",
            notSupported("AP")},
        {"missing opening parenthesis", ";B[aa];W[bb]", ";B0,0#1;W1,1#2",
            "Lost starting '('.\nUnexpected char 'EOF'\n"},
        {"fork below the first move", "(;B[aa](;W[bb])(;W[cc]))", ";B0,0#1(;W1,1#2)(;W2,2#2)", ""},
        {"comment-only node between moves vanishes", "(;B[aa];C[x];W[bb])", ";B0,0#1{c=x};W1,1#2", ""},
        {"mark-only node has no stone", "(;B[aa];MA[cc];W[bb])",
            ";B0,0#1;-#1{t=SYM[\xEF\xBC\xB8,0x0080c0][CC]};W1,1#2", ""},
        {"one-letter move", "(;B[a];W[bb])", ";-#0{t=B[a]};W1,1#1", "", true, 1,
            "length of stone should be 2."},
        {"non-letter move", "(;B[a1])", ";-#0{t=B[a1]}", "", true, 1, "Incorrect stonea1."},
        {"upper and lower case points agree", "(;B[PD];W[pd])", ";B15,3#1;W15,3#2", ""},
        {"escapes and soft line breaks", "(;C[a\\]b\\\\c];B[aa]C[x\\\ny])", "{c=a]b\\c};B0,0#1{c=xy}", ""},
        {"unterminated value", "(;B[aa]C[x", ";B0,0#1", "Unexpected char 'EOF'\nLost ending ')'.\n", true, 0,
            "", true},
        {"passes", "(;SZ[19];B[];W[tt];B[TT])", "{t=SZ[19]};B-1,-1#1;W-1,-1#2;B-1,-1#3", notSupported("SZ")},
        {"tt is a point on a larger board", "(;SZ[21];B[tt])", "{t=SZ[21]};B19,19#1", notSupported("SZ")},
        {"points off the board are kept with a warning", "(;SZ[9];B[kk])", "{t=SZ[9]};B10,10#1",
            notSupported("SZ") + "Move 'B[kk]' is outside the board.\n"},
        {"lower-case letters in identifiers are skipped", "(;GaMe[1];Black[aa];White[bb])",
            "{t=GM[1]};B0,0#1;W1,1#2", ""},
        {"wrong game type", "(;GM[2];B[aa])", "{t=GM[2]};B0,0#1", "", true, 2, "Wrong GameType 2"},
        {"trailing properties belong to the variation head", "(;B[aa](;W[bb])C[first]XX[y](;W[cc]))C[root]",
            "{c=root};B0,0#1(;W1,1#2){c=first}{t=XX[y]}(;W2,2#2)", notSupported("XX")},
        {"first-node comment survives without a trailing one", "(;C[hello];B[aa])", "{c=hello};B0,0#1", ""},
        {"trailing root comment replaces it", "(;C[hello];B[aa])C[new]C[more]", "{c=new\nmore};B0,0#1", ""},
        {"second value of a property", "(;B[aa][bb])", ";B1,1#1", ""},
        {"value without identifier", "(;B[aa];[bb])", ";B0,0#1", "Lost of Property ID.\n"},
        {"unexpected character stops the read", "(;B[aa]#;W[bb])", ";B0,0#1",
            "Unexpected char '<UNKNOWN>'\nLost ending ')'.\n", true, 0, "", true},
        {"no semicolon after the parenthesis", "(B[aa])", "", "", false, 1, "Semicolon not found.", true},
        {"text after the game", "(;B[aa])(;W[bb])", ";B0,0#1",
            "Text after the end of the game was not read.\n", true, 0, "", true},
        {"error in a trailing property fails the read", "(;B[a])C[x]", "{c=x};-#0{t=B[a]}", "", false, 1,
            "length of stone should be 2.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text), c.result);
        EXPECT_EQ(dumpTree(root), c.tree);
        EXPECT_EQ(parser.log(), c.log);
        EXPECT_EQ(parser.errorCode(), c.errorCode);
        EXPECT_EQ(parser.errorText(), c.errorText);
        EXPECT_EQ(parser.partial(), c.partial);
    }
}

TEST_F(SgfReaderTest, FoldsEmptyVariationsWithoutLosingMovesOrComments)
{
    const std::pair<std::string, std::string> cases[] = {
        // The move above a removed variation is finished once and stays.
        {"(;B[aa](;C[x])(;W[cc]))", ";B0,0#1{c=x}(;W2,2#2)"},
        // The second of two variations is empty: the row collapses.
        {"(;B[aa](;W[cc])(;C[x]))", ";B0,0#1{c=x};W2,2#2"},
        {"(;B[aa](;W[bb])(;W[cc])(;C[note]))", ";B0,0#1{c=note}(;W1,1#2)(;W2,2#2)"},
        // A variation head's trailing comment survives the collapse.
        {"(;B[aa](;W[cc])C[head](;C[x]))", ";B0,0#1{c=x};W2,2#2{c=head}"},
        {"(;B[aa];C[one];C[two];W[bb])", ";B0,0#1{c=one\ntwo};W1,1#2"},
        // An emptied head that stood twice on the variation stack.
        {"(;B[aa](;C[x](;C[y])))", ";B0,0#1{c=x\ny}"},
    };
    for (const auto& [text, tree] : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(read(text));
        EXPECT_EQ(dumpTree(root), tree);
    }
}

TEST_F(SgfReaderTest, MarksAndTagsOfOneNodeAreKeptTogether)
{
    // Tags read before and after the marks of the node all stay.
    EXPECT_TRUE(read("(;GM[1];B[aa]XA[1]SYM[A,0x0000ff][BB,CC]XB[2]BG[0x00ff00][DD]MA[ee]TR[BB];W[bb])"));
    EXPECT_EQ(dumpTree(root),
        "{t=GM[1]};B0,0#1{t=BG[0x00ff00][DD]SYM[A,0x0000ff][CC][\xEF\xBC\xB8,0x0080c0][EE]XA[1]XB[2]};W1,1#"
        "2");
}

TEST_F(SgfReaderTest, MarkAlternationStartsAfreshForEveryRead)
{
    EXPECT_TRUE(read("(;B[aa]SYM[A,0x000000])"));
    EXPECT_TRUE(read("(;B[aa]SYM[Z,0x000000][CC])"));
    EXPECT_EQ(dumpTree(root), ";B0,0#1{t=SYM[Z,0x000000][CC]}");
}

TEST_F(SgfReaderTest, DoubleByteTextFollowsTheRecordsCodePage)
{
    // Big5 (not valid UTF-8): the trail bytes "\" and "]" of 許 and ｝ stay in the text.
    EXPECT_TRUE(read("(;C[\xB3\x5C\xA1\x5D];B[aa]MA[bb])"));
    EXPECT_EQ(parser.codePage(), CodePage::Big5);
    EXPECT_EQ(root->comment, "\xB3\x5C\xA1\x5D");
    EXPECT_EQ(dumpTree(root), "{c=\xB3\x5C\xA1\x5D};B0,0#1{t=SYM[\xA2\xE6,0x0080c0][BB]}");

    // UTF-8: a character ending in a byte of the Big5 lead range before "]".
    EXPECT_TRUE(read("(;C[\xE4\xB8\xAD];B[aa])"));
    EXPECT_EQ(parser.codePage(), CodePage::Utf8);
    EXPECT_EQ(root->comment, "\xE4\xB8\xAD");

    // CA names the code page even when the bytes would pass as UTF-8.
    EXPECT_TRUE(read("(;CA[gb2312]C[\x81\x5D];B[aa])"));
    EXPECT_EQ(parser.codePage(), CodePage::Gbk);
    EXPECT_EQ(root->comment, "\x81\x5D");
}

TEST_F(SgfReaderTest, PlayerNamesAndResultGoToTheStatusPanes)
{
    struct Panes : StatusTextSink {
        std::map<int, std::string> texts;
        void setGoStatusPane(int pane, const std::string& text) override { texts[pane] = text; }
    } panes;
    parser.setStatusSink(&panes);
    EXPECT_TRUE(read("(;PB[Lee]PW[Cho]RE[B+R];B[aa])"));
    EXPECT_EQ(panes.texts,
        (std::map<int, std::string> {{2, "Black: Lee"}, {3, "White: Cho"}, {4, "Game Result: B+R"}}));
    EXPECT_EQ(dumpTree(root), "{t=PB[Lee]PW[Cho]RE[B+R]};B0,0#1");
    parser.setStatusSink(nullptr);
    EXPECT_TRUE(read("(;PB[Lee];B[aa])"));
    EXPECT_EQ(dumpTree(root), "{t=PB[Lee]};B0,0#1");
}

TEST_F(SgfReaderTest, LongLinesDoNotExhaustTheStack)
{
    std::string text = "(;SZ[19]";
    for (int i = 0; i < 300000; ++i) {
        text += i % 2 ? ";W[" : ";B[";
        text += static_cast<char>('a' + i % 19);
        text += static_cast<char>('a' + (i / 19) % 19);
        text += "]";
    }
    text += ")";
    EXPECT_TRUE(read(text));
    EXPECT_EQ(countMoves(root), 300000);
    clearTree(root);
    EXPECT_EQ(root->down, nullptr);
}
