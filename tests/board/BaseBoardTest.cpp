#include "board/BaseBoard.h"

#include "BoardTestSupport.h"
#include "board/StandardMarks.h"
#include "record/TagTable.h"

#include <gtest/gtest.h>

namespace {

// A board with a grid of -1..4 that draws marks of the given tag text.
struct MarkedBoard {
    explicit MarkedBoard(const std::string& tagText)
    {
        tree.root->tagText = tagText;
        board.drawMarks(tree.root);
    }
    int symbol(int x, int y) const { return board.cell(x, y)->symbol; }
    int background(int x, int y) const { return board.cell(x, y)->background; }

    TestTree tree;
    BaseBoard board {-1, -1, 4, 4};
};

} // namespace

TEST(BaseBoardTest, GridAccessIsCheckedAgainstItsBounds)
{
    BaseBoard board(-1, -1, 2, 3);
    EXPECT_EQ(board.columns(), 4);
    EXPECT_EQ(board.rows(), 5);
    board.setCell(2, 3, 7);
    board.setCell(-1, -1, 16);
    board.setCell(3, 0, 9);
    board.setCell(0, -2, 9);
    EXPECT_EQ(board.state(2, 3), 7);
    EXPECT_EQ(board.state(-1, -1), 16);
    EXPECT_EQ(board.cell(3, 0), nullptr);
    EXPECT_EQ(board.state(0, -2), 0);
    EXPECT_FALSE(board.isOnBoard(0, 0));
    board.clear();
    EXPECT_EQ(board.state(2, 3), 0);
    board.resize(0, 0, -5, 2);
    EXPECT_EQ(board.columns(), 0);
    EXPECT_EQ(board.cell(0, 0), nullptr);
}

TEST(BaseBoardTest, SymbolMarksShareEntriesByTextAndColour)
{
    MarkedBoard marked("SYM[A,0x0000ff][AA,BA][A,0x0000ff][CA][A,0x00ff00][DA][B,0x0000ff][AB]");
    const auto& table = marked.board.symbolTable();
    ASSERT_EQ(marked.board.symbolCount(), 2);
    EXPECT_EQ(table[0].text, "A");
    EXPECT_EQ(table[0].colour, markColour(0, 0, 255));
    EXPECT_EQ(table[1].colour, markColour(0, 255, 0));
    EXPECT_EQ(table[2].text, "B");
    EXPECT_EQ(marked.symbol(0, 0), 0);
    EXPECT_EQ(marked.symbol(1, 0), 0);
    EXPECT_EQ(marked.symbol(2, 0), 0);
    EXPECT_EQ(marked.symbol(3, 0), 1);
    EXPECT_EQ(marked.symbol(0, 1), 2);
    EXPECT_EQ(marked.symbol(1, 1), -1);
    EXPECT_EQ(marked.board.backgroundCount(), -1);
}

TEST(BaseBoardTest, MalformedMarksAreSkippedWithoutReadingPastThem)
{
    struct Case {
        const char* tags;
        int symbolAt00;
        int symbolCount;
        int backgroundAt00;
        int backgroundCount;
    };
    const Case cases[] = {
        // A SYM head without a readable colour draws its text in black.
        {"SYM[A][AA]", 0, 0, -1, -1},
        {"SYM[A,0x12][AA]", 0, 0, -1, -1},
        {"SYM[A,0xgg0000][AA]", 0, 0, -1, -1},
        // A BG head that is not a colour text draws nothing.
        {"BG[0x12][AA]", -1, -1, -1, -1},
        {"BG[red][AA]", -1, -1, -1, -1},
        {"BG[0x00ff00][AA]", -1, -1, 0, 0},
        // Points: malformed, outside the grid, after an empty item.
        {"SYM[A,0x000000][A,ZZ,zz,@A,AAA]", -1, -1, -1, -1},
        {"SYM[A,0x000000][,AA]", -1, -1, -1, -1},
        {"BG[0x000000][BB,,AA]", -1, -1, -1, 0},
        // A head without its point list.
        {"SYM[A,0x000000]", -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        MarkedBoard marked(c.tags);
        EXPECT_EQ(marked.symbol(0, 0), c.symbolAt00) << c.tags;
        EXPECT_EQ(marked.board.symbolCount(), c.symbolCount) << c.tags;
        EXPECT_EQ(marked.background(0, 0), c.backgroundAt00) << c.tags;
        EXPECT_EQ(marked.board.backgroundCount(), c.backgroundCount) << c.tags;
    }
    MarkedBoard black("SYM[A,0xzz][AA]");
    EXPECT_EQ(black.board.symbolTable()[0].colour, 0u);
}

TEST(BaseBoardTest, LaterMarksReplaceEarlierOnesAndTablesStopAtTheirLimit)
{
    MarkedBoard marked("BG[0x000001][AA][0x000002][AA,BA]SYM[x,0x000000][AA][y,0x000000][AA]");
    EXPECT_EQ(marked.background(0, 0), 1);
    EXPECT_EQ(marked.background(1, 0), 1);
    EXPECT_EQ(marked.symbol(0, 0), 1);

    std::string many = "SYM";
    for (int i = 0; i <= BaseBoard::kMaxMarkEntries; ++i)
        many += "[" + std::to_string(i) + ",0x000000][AA]";
    many += "[0,0x000000][BB]";
    MarkedBoard full(many);
    EXPECT_EQ(full.board.symbolCount(), BaseBoard::kMaxMarkEntries - 1);
    // The entry that did not fit leaves the cell with the last one drawn.
    EXPECT_EQ(full.symbol(0, 0), BaseBoard::kMaxMarkEntries - 1);
    EXPECT_EQ(full.symbol(1, 1), 0);
}

TEST(BaseBoardTest, OnlyTheNodesOwnMarksAreDrawn)
{
    TestTree tree("(;SZ[5]SYM[A,0x000000][AA];B[bb]SYM[B,0x000000][CC])");
    GoBoard board(5);
    board.setPosition(tree.mainLineEnd());
    EXPECT_EQ(board.cell(0, 0)->symbol, -1);
    EXPECT_EQ(board.cell(2, 2)->symbol, 0);
    EXPECT_EQ(board.symbolTable()[0].text, "B");
}

TEST(BaseBoardTest, StandardMarksAreDrawnOnceAsShapesNotAsSymbols)
{
    // MA, TR, CR and LB are shapes and labels of their own (standardMarks);
    // as symbol marks too they would be drawn twice on the same point.
    setTagCodePage(CodePage::Utf8);
    MarkedBoard marked("CR[cc]LB[da:ko][ee]MA[aa][bb]TR[ab]SYM[A,0x000000][DD]");
    EXPECT_EQ(marked.board.symbolCount(), 0);
    EXPECT_EQ(marked.symbol(3, 3), 0);
    for (BoardPoint point : {BoardPoint {2, 2}, {3, 0}, {0, 0}, {1, 1}, {0, 1}})
        EXPECT_EQ(marked.symbol(point.x, point.y), -1) << point.x << "," << point.y;
    EXPECT_EQ(standardMarks(*marked.tree.root, 5, 5).size(), 5u);
}
