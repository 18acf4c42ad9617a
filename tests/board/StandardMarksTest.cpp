#include "board/StandardMarks.h"

#include "BoardTestSupport.h"

#include <gtest/gtest.h>

TEST(StandardMarksTest, ShapesRectanglesAndLabelsOnTheBoardOnly)
{
    // As another program or an edit in the tags left them (the reader keeps
    // them with rectangles expanded).
    TestTree tree;
    tree.root->tagText = "TR[aa][ee][zz]CR[ab:bc]MA[x]SQ[Ee]LB[cc:ko][dd][ff:out]";
    const std::vector<StandardMark> marks = standardMarks(*tree.root, 5, 5);
    std::vector<std::string> seen;
    for (const StandardMark& mark : marks)
        seen.push_back(std::to_string(mark.shape) + "@" + std::to_string(mark.point.x) + ","
            + std::to_string(mark.point.y) + (mark.text.empty() ? "" : ":" + mark.text));
    EXPECT_EQ(seen,
        (std::vector<std::string> {
            "0@0,0", "0@4,4", "1@0,1", "1@0,2", "1@1,1", "1@1,2", "3@4,4", "4@2,2:ko"}));
}
