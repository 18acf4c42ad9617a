/*
 * Tests how GoSgfParser turns SGF text into a game tree, comparing each read against a text dump
 * of the tree, the parser's log of warnings, its error code and text, and whether it read only
 * part of the input. Most cases sit in ReadCase tables that expectCases runs through one shared
 * parser and root, so each parseSgf call has to clear the previous read's tree, log, error and
 * code page. Every read is also checked for consistent tree links and for a matching write-back
 * through checkRoundTrip. Separate tests cover the code-page choice, which detectRecordCodePage
 * and the parser must agree on, as well as status-pane output and a very long main line.
 */
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/RecordCodePage.h"
#include "record/StatusTextSink.h"
#include "record/TagTable.h"
#include "support/RoundTrip.h"
#include "support/TreeDump.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// One read and its expected outcome: tree is the dumpTree text, log is the parser's warning text,
// and result, errorCode, errorText and partial match the parser's return value and accessors. The
// defaults describe a successful, complete read with no error, so most cases only set the first
// four fields.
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

// The parser and root are reused for every case in a test. The cases therefore also check that
// nothing carries over from one read to the next.
class SgfReaderTest : public ::testing::Test {
protected:
    bool read(const std::string& text)
    {
        // A failed read still leaves a tree behind, so its links are checked whatever parseSgf
        // returns.
        bool ok = parser.parseSgf(text, root);
        // checkTreeLinks returns an empty string when every link is consistent, and otherwise a
        // description of the first problem.
        EXPECT_EQ(checkTreeLinks(root), "");
        return ok;
    }
    // What the reader takes in is also what the writer must give back:
    // every case goes through checkRoundTrip as well.
    template <std::size_t N> void expectCases(const ReadCase (&cases)[N])
    {
        for (const ReadCase& c : cases) {
            // Names the case in any failure message, because all cases share one loop and every
            // expectation keeps going after a failure.
            SCOPED_TRACE(c.name);
            EXPECT_EQ(read(c.text), c.result);
            EXPECT_EQ(dumpTree(root), c.tree);
            EXPECT_EQ(parser.log(), c.log);
            EXPECT_EQ(parser.errorCode(), c.errorCode);
            EXPECT_EQ(parser.errorText(), c.errorText);
            EXPECT_EQ(parser.partial(), c.partial);
            // Round-trips the source text, not the dumped tree, so what this case read must also
            // come back out of the writer.
            EXPECT_EQ(checkRoundTrip(c.text), "");
        }
    }
    GoSgfParser parser;
    // Owns the tree. It must stay declared before root, since members are initialised in
    // declaration order and root takes its pointer from tree.get().
    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
};

// Builds the log line expected for each occurrence of an identifier the reader keeps only as a
// tag. A property repeated in one node logs once per occurrence, as the "V N N V" case below
// shows.
std::string notSupported(const std::string& id)
{
    return "Property '" + id + "' not supported.\n";
}

// Logged when a game-information property appears in a node other than the first.
const std::string kGameInfo = "GameInfo property should appear in Root Node.\n";

} // namespace

TEST_F(SgfReaderTest, ReadsTheDialect)
{
    // Dump notation: the root's own comment and tags come first, then ";" before each node.
    // "B15,3#1" is a black stone with column 'p'-'a' = 15 and row 'd'-'a' = 3, and it is move 1.
    // "-#1" is a node without a stone after one move, passes dump as -1,-1, and "{c=...}" and
    // "{t=...}" hold the comment and tags. On SZ[35], "Ac" gives 26,2 because upper case continues
    // after 'z'.
    const ReadCase cases[] = {
        {"first node with handled properties folds into the root", "(;GM[1]SZ[19];B[pd];W[dp])",
            "{t=GM[1]SZ[19]};B15,3#1;W3,15#2", notSupported("SZ")},
        {"game properties and setup stones beside a move in the first node go to the root",
            "(;GM[1]SZ[9]AB[aa]B[cc]C[x];W[dd])", "{t=AB[aa]GM[1]SZ[9]};B2,2#1{c=x};W3,3#2",
            notSupported("SZ")},
        {"a game property in a later node stays there with a warning", "(;GM[1];B[aa]PB[x])",
            "{t=GM[1]};B0,0#1{t=PB[x]}", kGameInfo},
        {"unhandled first node is a root tag directly", "(;AP[x];B[aa])", "{t=AP[x]};B0,0#1",
            notSupported("AP")},
        {"missing opening parenthesis", ";B[aa];W[bb]", ";B0,0#1;W1,1#2",
            "Lost starting '('.\nUnexpected char 'EOF'\n"},
        {"fork below the first move", "(;B[aa](;W[bb])(;W[cc]))", ";B0,0#1(;W1,1#2)(;W2,2#2)", ""},
        {"comment-only node between moves vanishes", "(;B[aa];C[x];W[bb])", ";B0,0#1{c=x};W1,1#2", ""},
        {"comment-only node below the root joins the root", "(;GM[1];C[x];B[aa])", "{c=x}{t=GM[1]};B0,0#1",
            ""},
        {"variations of comments inside each other", "(;B[aa](;C[x](;C[y])))",
            ";B0,0#1(;-#1{c=x}(;-#1{c=y}))", ""},
        {"mark-only node has no stone", "(;B[aa];MA[cc];W[bb])", ";B0,0#1;-#1{t=MA[cc]};W1,1#2", ""},
        {"one-letter move", "(;GM[1];B[a];W[bb])", "{t=GM[1]};-#0{t=B[a]};W1,1#1", "", true, 1,
            "length of stone should be 2."},
        {"non-letter move", "(;GM[1];B[a1])", "{t=GM[1]};-#0{t=B[a1]}", "", true, 1, "Incorrect stonea1."},
        {"upper and lower case points agree", "(;B[PD];W[pd])", ";B15,3#1;W15,3#2", ""},
        {"upper case is lines 27-52 on larger boards", "(;SZ[35];B[Ac];W[cA])", "{t=SZ[35]};B26,2#1;W2,26#2",
            notSupported("SZ")},
        {"escapes and soft line breaks", "(;C[a\\]b\\\\c];B[aa]C[x\\\ny])", "{c=a]b\\c};B0,0#1{c=xy}", ""},
        {"unterminated value", "(;B[aa]C[x", ";B0,0#1", "Unexpected char 'EOF'\nLost ending ')'.\n", true, 0,
            "", true},
        {"passes", "(;SZ[19];B[];W[tt];B[TT];W[tT])", "{t=SZ[19]};B-1,-1#1;W-1,-1#2;B-1,-1#3;W-1,-1#4",
            notSupported("SZ")},
        {"tt is a point on a larger board", "(;SZ[21];B[tt])", "{t=SZ[21]};B19,19#1", notSupported("SZ")},
        {"the first node's SZ decides tt wherever it stands", "(;B[tt]SZ[21])", "{t=SZ[21]};B19,19#1",
            notSupported("SZ")},
        {"points off the board are kept with a warning", "(;SZ[9];B[kk])", "{t=SZ[9]};B10,10#1",
            notSupported("SZ") + "Move 'B[kk]' is outside the board.\n"},
        {"the board's last line and the line after it", "(;SZ[9];B[ii];W[ij];B[ji])",
            "{t=SZ[9]};B8,8#1;W8,9#2;B9,8#3",
            notSupported("SZ") + "Move 'W[ij]' is outside the board.\n"
                + "Move 'B[ji]' is outside the board.\n"},
        {"a move's second value after white space is kept as a tag", "(;B[aa];W[bb] [cc];B[dd])",
            ";B0,0#1;W1,1#2{t=W[cc]};B3,3#3", "Move 'W[cc]' after the node's move was kept as a tag.\n"},
        {"lower-case letters in identifiers are skipped", "(;GaMe[1];Black[aa];White[bb])",
            "{t=GM[1]};B0,0#1;W1,1#2", ""},
        {"wrong game type", "(;GM[2];B[aa])", "{t=GM[2]};B0,0#1", "", true, 2, "Wrong GameType 2"},
        {"properties after a variation's ')' go to its first node",
            "(;B[aa](;W[bb]C[own])C[first]XX[y](;W[cc]))C[root]",
            "{c=root};B0,0#1(;W1,1#2{c=own\nfirst}{t=XX[y]})(;W2,2#2)", notSupported("XX")},
        {"first-node comment survives without a trailing one", "(;C[hello];B[aa])", "{c=hello};B0,0#1", ""},
        {"a comment after the last ')' joins the root comment", "(;C[hello];B[aa])C[new]C[more]",
            "{c=hello\nnew\nmore};B0,0#1", ""},
        {"value without identifier", "(;B[aa];[bb])", ";B0,0#1", "Lost of Property ID.\n"},
        {"unexpected character stops the read", "(;B[aa]#;W[bb])", ";B0,0#1",
            "Unexpected char '<UNKNOWN>'\nLost ending ')'.\n", true, 0, "", true},
        {"no semicolon after the parenthesis", "(B[aa])", "", "", false, 1, "Semicolon not found.", true},
        {"text after the game", "(;B[aa])(;W[bb])", ";B0,0#1",
            "Text after the end of the game was not read.\n", true, 0, "", true},
        {"an error of a property after the last ')' fails the read", "(;B[aa])GM[2]", ";B0,0#1", "", false, 2,
            "Wrong GameType 2", true},
        {"an earlier error does not fail the properties after the last ')'", "(;GM[1];B[a])C[x]",
            "{c=x}{t=GM[1]};-#0{t=B[a]}", "", true, 1, "length of stone should be 2."},
        {"a move after the last ')' is not taken", "(;B[aa])W[bb]", ";B0,0#1",
            "Move 'W[bb]' outside a node was not read.\n", true, 0, "", true},
    };
    expectCases(cases);
}

TEST_F(SgfReaderTest, StandardPropertiesKeepTheirPointsInFileForm)
{
    // Marks and setup stones keep their points as letters, lowered to lower case, with compressed
    // ranges expanded. In these cases the points of one property come out sorted and without
    // duplicates, for example "MA[cc][cc]MA[dd:dc]" becoming "MA[cc][dc][dd]".
    const ReadCase cases[] = {
        {"setup stones and marks in upper case", "(;AB[AA][bB];B[cc]MA[DD]TR[ee];W[ff]SQ[GG]SL[hh])",
            "{t=AB[aa][bb]};B2,2#1{t=MA[dd]TR[ee]};W5,5#2{t=SL[hh]SQ[gg]}", ""},
        {"compressed point lists are expanded", "(;AB[aa:bb]AW[dd];B[cc]TR[ee:ef])",
            "{t=AB[aa][ab][ba][bb]AW[dd]};B2,2#1{t=TR[ee][ef]}", ""},
        {"a point listed twice counts once", "(;B[aa];MA[cc][cc]MA[dd:dc];W[bb])",
            ";B0,0#1;-#1{t=MA[cc][dc][dd]};W1,1#2", ""},
        {"labels, arrows and lines", "(;B[aa]LB[CC:a:b][dd:x]AR[AA:bb]LN[cc:DD])",
            ";B0,0#1{t=AR[aa:bb]LB[cc:a:b][dd:x]LN[cc:dd]}", ""},
        {"a value that is no point stays as it is, with a warning", "(;B[aa]MA[zzz]VW[])",
            ";B0,0#1{t=MA[zzz]VW[]}", "Property 'MA' value 'zzz' is not a point; it is kept as it stands.\n"},
        {"older files' markup symbols become the standard marks again",
            "(;B[aa]SYM[\xEF\xBC\xB8,0x0080c0][CC,DD][\xEF\xBC\xAF,0x0080c0][EE]SYM[A,0x0000ff][FF])",
            ";B0,0#1{t=CR[ee]MA[cc][dd]SYM[A,0x0000ff][FF]}", ""},
        {"symbol marks stay as read", "(;B[aa]SYM[A,0x0000ff][BB,CC][A,0x0000ff][BB]BG[0x00ff00][DD])",
            ";B0,0#1{t=BG[0x00ff00][DD]SYM[A,0x0000ff][BB,CC][A,0x0000ff][BB]}", ""},
    };
    expectCases(cases);
}

// Each of these once lost or damaged data; the name says how.
TEST_F(SgfReaderTest, RecordsNeverLoseData)
{
    // Expected log line when a record has no CA and its bytes pass neither as UTF-8 nor as Big5.
    const std::string guessed
        = "The record names no charset (CA) and is neither UTF-8 nor Big5; it is read as single-byte text.\n";
    // Several of these cases return true yet set partial, because the reader keeps what it got
    // before stopping. The result and partial fields are independent.
    const ReadCase cases[] = {
        {"a lone Big5 lead byte before ']' stays apart from the next move", "(;CA[Big5]C[\\\xA4];W[bb])",
            "{c=\xA4}{t=CA[Big5]};W1,1#1", notSupported("CA")},
        {"a lone Big5 lead byte before ':' gains no backslash", "(;CA[Big5]C[\xA4:x];B[aa])",
            "{c=\xA4:x}{t=CA[Big5]};B0,0#1", notSupported("CA")},
        {"a file cut off inside a value after the last ')' is read only in part",
            "(;GM[1];B[aa];W[bb])C[a root comment that never ends", "{t=GM[1]};B0,0#1;W1,1#2",
            "Unexpected char 'EOF'\n", true, 0, "", true},
        {"a move that is no point is written back readably", "(;GM[1]C[my notes];B[pd];W[q];B[dd])",
            "{c=my notes}{t=GM[1]};B15,3#1;-#1{t=W[q]};B3,3#2", "", true, 1, "length of stone should be 2."},
        {"CA naming ISO-8859-1 gets no double-byte rule", "(;CA[ISO-8859-1]C[caf\xE9];B[aa];W[bb])",
            "{c=caf\xE9}{t=CA[ISO-8859-1]};B0,0#1;W1,1#2", notSupported("CA")},
        {"CA naming Windows-1252 gets no double-byte rule", "(;CA[Windows-1252]C[\xE9t\xE9];B[aa])",
            "{c=\xE9t\xE9}{t=CA[Windows-1252]};B0,0#1", notSupported("CA")},
        {"single-byte text without CA keeps its ']'", "(;C[caf\xE9];B[aa];W[bb])",
            "{c=caf\xE9};B0,0#1;W1,1#2", guessed},
        {"Big5 without CA stays Big5", "(;C[\xA4\x5D];B[aa])", "{c=\xA4]};B0,0#1", ""},
        {"CA after a Big5 value ending in ']' still names the charset", "(;AP[\xA4\x5D]CA[Big5];B[aa])",
            "{t=AP[\xA4]]CA[Big5]};B0,0#1", notSupported("AP") + notSupported("CA")},
        {"a variation of setup stones stays a variation",
            "(;SZ[9](;B[aa];W[bb])(;AB[cc][dd]C[reference diagram]))",
            "{t=SZ[9]}(;B0,0#1;W1,1#2)(;-#0{c=reference diagram}{t=AB[cc][dd]})", notSupported("SZ")},
        {"setup stones between moves stay in their node", "(;B[aa];AB[cc]AE[aa];W[bb])",
            ";B0,0#1;-#1{t=AB[cc]AE[aa]};W1,1#2", ""},
        {"a variation of a comment stays a variation", "(;B[aa](;C[x])(;W[cc]))",
            ";B0,0#1(;-#1{c=x})(;W2,2#2)", ""},
        {"a SYM head without its point list touches no later node",
            "(;B[aa]SYM[A,0x0000ff];W[bb]SYM[B,0x00ff00][CC])",
            ";B0,0#1{t=SYM[A,0x0000ff][]};W1,1#2{t=SYM[B,0x00ff00][CC]}",
            "Property 'SYM' value 'A,0x0000ff' has no point list; an empty one was added.\n"},
        {"a byte-order mark is skipped", "\xEF\xBB\xBF(;B[aa])", ";B0,0#1", ""},
        {"an empty file is no game", "", "", "Lost starting '('.\nUnexpected char 'EOF'\n", false, 1,
            "no game found", true},
        {"text without a node is no game", "  hello\n", "",
            "Lost starting '('.\nUnexpected char '<UNKNOWN>'\n", false, 1, "no game found", true},
        {"a second value of a move keeps the first", "(;W[bb][B[zz]])", ";W1,1#1{t=W[B[zz]}",
            "Move 'W[B[zz]' after the node's move was kept as a tag.\nUnexpected char '<UNKNOWN>'\n", true, 0,
            "", true},
        {"a second move of a node is kept as a tag", "(;B[aa]W[bb];B[cc])", ";B0,0#1{t=W[bb]};B2,2#2",
            "Move 'W[bb]' after the node's move was kept as a tag.\n"},
        {"an empty variation after a kept move", "(;B[aa]()(;W[bb])(;W[cc]))", ";B0,0#1(;W1,1#2)(;W2,2#2)",
            ""},
        {"nested parentheses without a node", "(;B[aa]((;W[bb]))(;W[cc]))", ";B0,0#1(;W1,1#2)(;W2,2#2)", ""},
        {"properties after a variation opened with \"((\" go to its first node",
            "(;B[aa]((;W[bb](;B[cc])))C[c])", ";B0,0#1(;W1,1#2{c=c}(;B2,2#3))", ""},
        {"a node folded at the ')' of a \"((\" is not used again", "(;B[aa]((;W[bb];)B[cc]))",
            ";B0,0#1(;W1,1#2)", "Move 'B[cc]' outside a node was not read.\n", true, 0, "", true},
        {"... and after a \")\" that closes the extra \"(\" to where it was", "B((;(;))C[c]",
            "(;-#0(;-#0{c=c}))", "Lost starting '('.\nUnexpected char 'EOF'\n"},
        {"marks after the last ')' belong to the root", "(;B[aa])MA[cc]", "{t=MA[cc]};B0,0#1", ""},
        {"a mark of the root read twice counts once", "(;TR[dd]MA[zz:];B[aa])TR[dd][ee]MA[zz:]",
            "{t=MA[zz:]TR[dd][ee]};B0,0#1",
            "Property 'MA' value 'zz:' is not a point; it is kept as it stands.\n"
            "Property 'MA' value 'zz:' is not a point; it is kept as it stands.\n"},
        {"properties between '(' and ';' stay with the node before", "(;B[aa](;W[bb])(C[x]XX[1];W[cc]))",
            ";B0,0#1(;W1,1#2{c=x}{t=XX[1]})(;W2,2#2)", notSupported("XX")},
        {"a move after a variation's ')' is not taken", "(;B[a](;C[x];W[bb])W[cc])",
            "{t=B[a]}(;-#0{c=x};W1,1#1)", "Move 'W[cc]' outside a node was not read.\n", true, 1,
            "length of stone should be 2.", true},
        {"marks of the first node without a move belong to the root", "(;GM[1]MA[cc];B[aa])",
            "{t=GM[1]MA[cc]};B0,0#1", ""},
        {"a mark value that is no point is not cut inside a character", "(;CA[Big5];B[aa]MA[\xA4\x40x])",
            "{t=CA[Big5]};B0,0#1{t=MA[\xA4@x]}",
            notSupported("CA") + "Property 'MA' value '\xA4@x' is not a point; it is kept as it stands.\n"},
        {"marks of a variation stay with it", "(;B[aa]SYM[A,0x000000][CC](;C[x]SYM[A,0x000000][DD]))",
            ";B0,0#1{t=SYM[A,0x000000][CC]}(;-#1{c=x}{t=SYM[A,0x000000][DD]})", ""},
        {"tags of a folded node join in the order of the tag table", "(;GM[1];B[aa]XX[1];YY[2]AA[3];W[bb])",
            "{t=GM[1]};B0,0#1{t=AA[3]XX[1]YY[2]};W1,1#2",
            notSupported("XX") + notSupported("YY") + notSupported("AA")},
        {"tags of one node out of order are kept in the order of the tag table",
            "(;GM[1];B[aa]V[1]N[2]N[3]V[4];W[bb]XX[1]XX[2])",
            "{t=GM[1]};B0,0#1{t=N[2][3]V[1][4]};W1,1#2{t=XX[1][2]}",
            notSupported("V") + notSupported("N") + notSupported("N") + notSupported("V") + notSupported("XX")
                + notSupported("XX")},
        {"a second value after a plain tag, or after white space, stays with its tag",
            "(;GM[1];B[aa]N[1][2]V[3] [4];W[bb])", "{t=GM[1]};B0,0#1{t=N[1][2]V[3][4]};W1,1#2",
            notSupported("N") + notSupported("N") + notSupported("V") + notSupported("V")},
        {"plain tags around an escaped one and a setup point list",
            "(;GM[1];B[aa]V[1]N[a\\]b]XX[3]AB[cc]YY[4])", "{t=GM[1]};B0,0#1{t=AB[cc]N[a\\]b]V[1]XX[3]YY[4]}",
            notSupported("V") + notSupported("N") + notSupported("XX") + notSupported("YY")},
    };
    expectCases(cases);
}

TEST_F(SgfReaderTest, CodePageIsDecidedOncePerRecord)
{
    // Each record is paired with the code page that both the detector and the parser must choose.
    // A CA value that names no known charset falls back to detection, which is why "CA[nonsense]"
    // with the bytes \xA4\xA4 gives Big5.
    const std::pair<std::string, CodePage> cases[] = {
        {"(;C[\xE4\xB8\xAD];B[aa])", CodePage::Utf8},
        {"(;C[\xB3\x5C\xA1\x5D];B[aa])", CodePage::Big5},
        {"(;CA[gb2312]C[\x81\x5D];B[aa])", CodePage::Gbk},
        {"(;CA[latin1]C[\xE9];B[aa])", CodePage::SingleByte},
        {"(;CA[nonsense]C[\xA4\xA4];B[aa])", CodePage::Big5},
        // Big5 pairs that swallow a "]" the single-byte reading closes with:
        // "é]" must not eat the bracket.
        {"(;C[caf\xE9];B[aa];W[bb])", CodePage::SingleByte},
        // ... but a Big5 character ending in "]" or "\" is read as one.
        {"(;C[\xA4\x5D];B[aa])", CodePage::Big5},
        {"(;C[\xB3\x5C];B[aa])", CodePage::Big5},
        {"\xEF\xBB\xBF(;C[\xE4\xB8\xAD])", CodePage::Utf8},
        // CA after a value whose character ends in "]": the node is read
        // with the pairs of the charset CA names.
        {"(;C[\x81\x5D]CA[GBK];B[aa])", CodePage::Gbk},
        {"(;AP[\xA4\x5D]CA[Big5];B[aa])", CodePage::Big5},
        // A CA value that only looks like a name names nothing.
        {"(;CA[UTF8\xE6]q];B[aa])", CodePage::Big5},
    };
    for (const auto& [text, codePage] : cases) {
        EXPECT_EQ(detectRecordCodePage(text).codePage, codePage) << text;
        // Reading the same text must give the same code page, so the parser's choice is checked
        // after detectRecordCodePage's.
        read(text);
        EXPECT_EQ(parser.codePage(), codePage) << text;
        EXPECT_EQ(checkRoundTrip(text), "");
    }
}

// Records without CA are UTF-8 exactly when their bytes are, also when a
// character or a broken one stands across any place of the stretches that
// the check steps over at once.
TEST(RecordCodePageTest, RecordsWithoutCharsetAreUtf8ExactlyWhenTheirBytesAre)
{
    // Valid multi-byte characters together with truncated, stray and overlong sequences, so that
    // both answers of isValidUtf8 get tested.
    const std::string_view sequences[] = {
        "\xC3\xA9", // é
        "\xF0\x9F\x98\x80", // four bytes
        "\xC3", // cut off before ASCII
        "\xE4\xB8", // cut off before ASCII
        "\xA9", // a continuation byte alone
        "\xC0\xAF", // overlong
    };
    for (const std::string_view sequence : sequences) {
        // Padding with 0 to 39 'x' bytes moves each sequence across many offsets inside the
        // detector's stretches. The long ASCII tail makes the record span more than two of them.
        for (std::size_t shift = 0; shift < 40; ++shift) {
            const std::string text = "(;C[" + std::string(shift, 'x') + std::string(sequence)
                + "]C[a tail of plain ASCII, longer than two stretches])";
            // The detector has to agree with a byte-by-byte UTF-8 check of the whole text, for
            // every shift.
            EXPECT_EQ(detectRecordCodePage(text).codePage == CodePage::Utf8, isValidUtf8(text))
                << shift << " " << text;
        }
    }
}

TEST_F(SgfReaderTest, MarksAndTagsOfOneNodeAreKeptTogether)
{
    // Tags read before and after the marks of the node all stay.
    EXPECT_TRUE(read("(;GM[1];B[aa]XA[1]SYM[A,0x0000ff][BB,CC]XB[2]BG[0x00ff00][DD]MA[ee]TR[BB];W[bb])"));
    // TR's points are lowered to bb, while SYM and BG keep BB and DD as written. All tags of the
    // node come out in one tag-table order, regardless of whether they were read before or after
    // the marks.
    EXPECT_EQ(dumpTree(root),
        "{t=GM[1]};B0,0#1{t=BG[0x00ff00][DD]MA[ee]SYM[A,0x0000ff][BB,CC]TR[bb]XA[1]XB[2]};W1,1#2");
}

TEST_F(SgfReaderTest, MarkAlternationStartsAfreshForEveryRead)
{
    // Ends with a SYM head that has no point list, which the reader completes with an empty list.
    EXPECT_TRUE(read("(;B[aa]SYM[A,0x000000])"));
    EXPECT_TRUE(read("(;B[aa]SYM[Z,0x000000][CC])"));
    // Only the second record's SYM shows. Nothing from the first read's marks may join or change
    // it.
    EXPECT_EQ(dumpTree(root), ";B0,0#1{t=SYM[Z,0x000000][CC]}");
}

TEST_F(SgfReaderTest, DoubleByteTextFollowsTheRecordsCodePage)
{
    // Big5 (not valid UTF-8): the trail bytes "\" and "]" of 許 and ｝ stay in the text.
    EXPECT_TRUE(read("(;C[\xB3\x5C\xA1\x5D];B[aa]MA[bb])"));
    EXPECT_EQ(parser.codePage(), CodePage::Big5);
    // The comment keeps the record's raw bytes, trail bytes included, with no re-encoding into
    // UTF-8.
    EXPECT_EQ(root->comment, "\xB3\x5C\xA1\x5D");
    EXPECT_EQ(dumpTree(root), "{c=\xB3\x5C\xA1\x5D};B0,0#1{t=MA[bb]}");

    // UTF-8: a character ending in a byte of the Big5 lead range before "]".
    EXPECT_TRUE(read("(;C[\xE4\xB8\xAD];B[aa])"));
    // The same parser switches code page between reads, so the choice is made afresh for each
    // record.
    EXPECT_EQ(parser.codePage(), CodePage::Utf8);
    EXPECT_EQ(root->comment, "\xE4\xB8\xAD");

    // CA names the code page even when the bytes would pass as UTF-8.
    EXPECT_TRUE(read("(;CA[gb2312]C[\x81\x5D];B[aa])"));
    // CA takes priority over byte detection, even though these bytes would also be accepted
    // another way.
    EXPECT_EQ(parser.codePage(), CodePage::Gbk);
    EXPECT_EQ(root->comment, "\x81\x5D");
}

TEST_F(SgfReaderTest, PlayerNamesAndResultGoToTheStatusPanes)
{
    // Records only the latest text for each pane number, which is enough to check what a read
    // sends to each pane.
    struct Panes : StatusTextSink {
        std::map<int, std::string> texts;
        void setGoStatusPane(int pane, const std::string& text) override { texts[pane] = text; }
    } panes;
    parser.setStatusSink(&panes);
    EXPECT_TRUE(read("(;PB[Lee]PW[Cho]RE[B+R];B[aa])"));
    // PB, PW and RE map to panes 2, 3 and 4 with their labels, and the properties also stay as
    // root tags.
    EXPECT_EQ(panes.texts,
        (std::map<int, std::string> {{2, "Black: Lee"}, {3, "White: Cho"}, {4, "Game Result: B+R"}}));
    EXPECT_EQ(dumpTree(root), "{t=PB[Lee]PW[Cho]RE[B+R]};B0,0#1");
    // A null sink must be accepted. The read then still succeeds and keeps the tags, with no pane
    // output.
    parser.setStatusSink(nullptr);
    EXPECT_TRUE(read("(;PB[Lee];B[aa])"));
    EXPECT_EQ(dumpTree(root), "{t=PB[Lee]};B0,0#1");
}

TEST_F(SgfReaderTest, LongLinesDoNotExhaustTheStack)
{
    std::string text = "(;SZ[19]";
    // Builds one main line of 300000 nodes with no variations. Any per-node recursion in reading,
    // counting or clearing would overflow the stack.
    for (int i = 0; i < 300000; ++i) {
        // Even i gives black and odd i gives white. The points cycle through the first 19 letters,
        // so every move lies on the 19x19 board; for example i = 20 gives ";B[bb]".
        text += i % 2 ? ";W[" : ";B[";
        text += static_cast<char>('a' + i % 19);
        text += static_cast<char>('a' + (i / 19) % 19);
        text += "]";
    }
    text += ")";
    EXPECT_TRUE(read(text));
    // Checks that every node was read into the tree, not just that the read returned true.
    EXPECT_EQ(countMoves(root), 300000);
    clearTree(root);
    // clearTree has to walk the same long line, and it must leave the root with no children.
    EXPECT_EQ(root->down, nullptr);
}
