/*
 * Checks treeItemText and treeItemIcon against fixed cases: move labels on 19, 9, 7 and 35 boards,
 * passes, off-board nodes, a GO tag appended to a label, setup nodes, the root, and variation
 * heads whose GO text is decoded from a code page. The cases expect icon 2 for a black move and 3
 * for a white one. Icon 1 is expected for a setup node or a folded branch, and 0 for the root or
 * an expanded branch.
 */
#include "ui/tree/TreeItemText.h"

#include "record/GameTree.h"
#include "record/TagTable.h"

#include <gtest/gtest.h>

namespace {

// One table row: the board size and move fields to set, then the label and icon expected for them.
struct MoveCase {
    int boardSize, x, y, color;
    bool hasStone;
    const char* tags;
    const char* text;
    int icon;
};

TEST(TreeItemTextTest, MoveTextsAndIcons)
{
    // Row labels count from the bottom of the board: {19, 3, 15} gives column D and row 19 - 15 =
    // 4, and {9, 2, 6} gives row 9 - 6 = 3, while the SGF letters are the point's raw coordinates.
    const MoveCase cases[] = {
        {19, 3, 15, 0, true, "", "D 4 --- B[DP]", 2},
        {19, 0, 0, 1, true, "", "A 19 --- W[AA]", 3},
        {19, 8, 8, 0, true, "", "J 11 --- B[II]", 2}, // the board's labels skip I, the SGF point does not
        {9, 2, 6, 0, true, "", "C 3 --- B[CG]", 2},
        {35, 26, 27, 1, true, "", "1 8 --- W[12]", 3}, // from 26 on: '1', '2', ...
        {35, 25, 25, 5, true, "", "0 10 --- W[ZZ]", 3}, // any colour but 0 is white
        {19, -1, -1, 0, true, "", "Pass --- B[]", 2},
        {7, 7, -1, 1, true, "", "Off board --- W", 3}, // a simulation's end node
        {7, 3, 7, 0, true, "", "Off board --- B", 2},
        {19, 2, 3, 0, true, "GO[good]C[x]", "C 16 --- B[CD] good", 2},
        {19, 0, 0, 0, false, "", "SetupNode", 1},
    };
    for (const MoveCase& c : cases) {
        MoveNode move;
        move.x = c.x;
        move.y = c.y;
        move.color = c.color;
        move.hasStone = c.hasStone;
        move.tagText = c.tags;
        // Every move case is labelled with the UTF-8 code page and its own board size.
        EXPECT_EQ(treeItemText(&move, CodePage::Utf8, c.boardSize).toStdString(), c.text) << c.text;
        // The second argument is false here, so no move is treated as expanded.
        EXPECT_EQ(treeItemIcon(&move, false), c.icon) << c.text;
    }
}

TEST(TreeItemTextTest, RootAndVariationHeads)
{
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    auto* move = new MoveNode;
    appendChild(root, move);
    appendChild(root, new MoveNode);
    BaseNode* first = root->down;
    BaseNode* second = first->getRight();
    // Big5 characters whose trail byte is "]".
    second->tagText = "GO[\xA4\x5D\xA5\x5D]";
    // Sets the tag code page for the whole process. The line restoring UTF-8 at the end still runs
    // after a failed EXPECT, so later tests are unaffected.
    setTagCodePage(CodePage::Big5);

    EXPECT_EQ(treeItemText(root, CodePage::Utf8, 19), "Root");
    EXPECT_EQ(treeItemIcon(root, false), 0);
    EXPECT_EQ(treeItemText(first, CodePage::Utf8, 19), "Branch");
    // The same variation head gets icon 0 when expanded and icon 1 when folded.
    EXPECT_EQ(treeItemIcon(first, true), 0);
    EXPECT_EQ(treeItemIcon(first, false), 1);
    // The GO value is decoded from the record's code page.
    EXPECT_EQ(treeItemText(second, CodePage::Big5, 19), QString::fromUtf8("Branch \xE4\xB9\x9F\xE5\x8C\x85"));

    setTagCodePage(CodePage::Utf8);
}

} // namespace
