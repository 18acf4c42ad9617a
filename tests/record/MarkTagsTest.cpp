/*
 * Checks the mark-tag helpers: colour text is parsed in either case and printed as lower-case
 * six-digit hex, and addMark toggles a point under a tag and head, with commitTags run before a
 * node's tagText shows the edits.
 */
#include "record/MarkTags.h"

#include "record/GameTree.h"
#include "record/TagTable.h"

#include <gtest/gtest.h>

TEST(MarkTagsTest, ColourTextRoundTrips)
{
    EXPECT_EQ(parseColourText("0x0080c0"), markColour(0, 128, 192));
    EXPECT_EQ(parseColourText("0X0080C0"), markColour(0, 128, 192));
    EXPECT_EQ(colourText(markColour(0, 128, 192)), "0x0080c0");
    EXPECT_EQ(colourText(0), "0x000000");
    // Rejected are an empty text, too few or too many digits, a non-hex digit and a wrong prefix.
    for (const char* bad : {"", "0x12", "0x0080c", "0x0080c0ff", "0x00g0c0", "1x0080c0"})
        EXPECT_EQ(parseColourText(bad), std::nullopt) << bad;
}

TEST(MarkTagsTest, PlacingAMarkTogglesItsPoint)
{
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    addMark(root, "SYM", "A,0x000000", "CC");
    addMark(root, "SYM", "A,0x000000", "DD");
    addMark(root, "SYM", "AB,0x000000", "EE"); // a head containing "A" is another head
    EXPECT_TRUE(hasMark(root, "SYM", "DD"));
    EXPECT_FALSE(hasMark(root, "BG", "DD"));
    // Points with the same head share one bracket after it, in the order they were added.
    commitTags();
    EXPECT_EQ(root->tagText, "SYM[A,0x000000][CC,DD][AB,0x000000][EE]");

    addMark(root, "SYM", "Z,0x0000ff", "CC"); // removes the mark there, whatever its text
    addMark(root, "SYM", "A,0x000000", "DD");
    addMark(root, "SYM", "AB,0x000000", "EE");
    commitTags();
    // A head stays in the text even after its last point is removed.
    EXPECT_EQ(root->tagText, "SYM[A,0x000000][][AB,0x000000][]");
    EXPECT_FALSE(hasMark(root, "SYM", "CC"));

    addMark(root, "BG", "0x00ff00", "AA");
    addMark(root, "BG", "0x00ff00", "BB");
    addMark(root, "BG", "0x00ff00", "CC");
    addMark(root, "BG", "0x00ff00", "CC"); // last item: the comma before it goes
    addMark(root, "BG", "0x00ff00", "AA"); // first item: the comma after it goes
    commitTags();
    // Only BB is left of the BG points, and BG comes before SYM.
    EXPECT_EQ(root->tagText, "BG[0x00ff00][BB]SYM[A,0x000000][][AB,0x000000][]");
}
