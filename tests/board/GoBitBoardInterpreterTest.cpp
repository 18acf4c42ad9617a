/*
 * Tests GoBitBoardInterpreter, which shows an 81-character value as nine rows of nine characters,
 * each row preceded by "\r\n". The test also checks the names it gives the tags LM and RZ, and
 * that editing the display does not write back into the value.
 */
#include "board/GoBitBoardInterpreter.h"

#include <gtest/gtest.h>

TEST(GoBitBoardInterpreterTest, ShowsNineRowsOfNine)
{
    const GoBitBoardInterpreter interpreter;
    // Index row * 9 + column: 8 ends the first row, 40 is the centre and 80 is the last point. The
    // '2' at index 9 shows as '0' in the second row, so only '1' is shown as 1.
    std::string value(81, '0');
    value[0] = '1';
    value[8] = '1';
    value[40] = '1';
    value[9] = '2';
    value[80] = '1';
    const std::string expected = "\r\n100000001"
                                 "\r\n000000000"
                                 "\r\n000000000"
                                 "\r\n000000000"
                                 "\r\n000010000"
                                 "\r\n000000000"
                                 "\r\n000000000"
                                 "\r\n000000000"
                                 "\r\n000000001";
    EXPECT_EQ(interpreter.toDisplay(value), expected);
    // Missing characters show as "0", extra ones are not shown.
    std::string shortValue = "\r\n100000000";
    for (int row = 1; row < 9; ++row)
        shortValue += "\r\n000000000";
    EXPECT_EQ(interpreter.toDisplay("1"), shortValue);
    // 99 is nine rows of "\r\n" plus nine characters (9 × 11), so the three extra characters are
    // dropped.
    EXPECT_EQ(interpreter.toDisplay(value + "111").size(), 99u);
}

TEST(GoBitBoardInterpreterTest, DescribesLmAndRzAndKeepsTheValue)
{
    const GoBitBoardInterpreter interpreter;
    EXPECT_EQ(interpreter.describe("LM"), "Legal Move");
    EXPECT_EQ(interpreter.describe("RZ"), "Relative Zone");
    EXPECT_EQ(interpreter.describe("SZ"), "");
    std::string value = "101";
    // fromDisplay returns false and the value keeps its old text.
    EXPECT_FALSE(interpreter.fromDisplay("\r\n111111111", value));
    EXPECT_EQ(value, "101");
}
