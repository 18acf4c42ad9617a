/*
 * Checks how one engine result line becomes a QorResult: the colour and point of the move, the
 * bracketed tags WR, CWIN, LAST, TWIN and LOOP, the four bitmaps, and which lines are refused
 * outright. It also covers winValueOf, which turns a CWIN value and the mover's colour into a win
 * value. Finally it tests the go_bitmap helpers that the bitmaps rely on: point bits, symmetries,
 * board text and number parsing.
 */
#include "joblevel/QorResult.h"

#include "joblevel/GoBitmap.h"

#include <gtest/gtest.h>

namespace job_level {
namespace {

// Holds the expected fields of a parsed line. Rows with valid false check only that parsing fails,
// so the defaults matter just for valid rows.
struct ResultCase {
    const char* name;
    const char* text;
    bool valid;
    int colour = 0;
    BoardPoint point = kPassPoint;
    double winRate = 0;
    bool last = false;
    int childValue = 0;
};

class ResultLines : public testing::TestWithParam<ResultCase> { };

TEST_P(ResultLines, ReadAsTheEngineMeansThem)
{
    const ResultCase& c = GetParam();
    std::optional<QorResult> result = parseQorResult(c.text);
    ASSERT_EQ(result.has_value(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(result->colour, c.colour);
    EXPECT_EQ(result->point, c.point);
    EXPECT_DOUBLE_EQ(result->winRate, c.winRate);
    EXPECT_EQ(result->last, c.last);
    EXPECT_EQ(result->childValue, c.childValue);
}

// Colour is 0 for B and 1 for W. A point is two letters, column then row counted from A, so CD is
// {2,3} and H lies off the 7 x 7 board. "@@" is the pass, but a single @ is refused. CWIN 1 gives
// 2 for a White mover and 1 for a Black one, and CWIN 2 gives the reverse. LAST is true for any
// text but 0, and WR above 1 is clamped to 1. A non-numeric or NaN win rate, a bitmap with
// trailing letters, or a LOOP without depth makes the whole line invalid.
INSTANTIATE_TEST_SUITE_P(Lines, ResultLines,
    testing::Values(ResultCase {"engine", "B[CD] WR[0.6250] CWIN[0] LAST[0] CLEGALBITMAP[3] RLEGALBITMAP[5]",
                        true, 0, {2, 3}, 0.625},
        ResultCase {"design_example", "B CD", true, 0, {2, 3}},
        ResultCase {"white_pass_last", "W[@@] WR[0.1] LAST[1]", true, 1, kPassPoint, 0.1, true},
        ResultCase {"white_wins_with_cwin_1", "W[AA] CWIN[1]", true, 1, {0, 0}, 0, false, 2},
        ResultCase {"black_wins_with_cwin_1", "B[AA] CWIN[1]", true, 0, {0, 0}, 0, false, 1},
        ResultCase {"cwin_2_for_white_is_black", "W[AA] CWIN[2]", true, 1, {0, 0}, 0, false, 1},
        ResultCase {"last_other_than_0_stops", "B[AA] LAST[yes]", true, 0, {0, 0}, 0, true},
        ResultCase {"win_rate_clamped", "B[AA] WR[1.5]", true, 0, {0, 0}, 1.0},
        ResultCase {"tags_in_any_order", "B[GG] LAST[0] CWIN[0] WR[0.5]", true, 0, {6, 6}, 0.5},
        ResultCase {"empty", "", false}, ResultCase {"lower_case_colour", "b[AA] WR[0.5]", false},
        ResultCase {"error_text", "ERROR: bad argument", false},
        ResultCase {"off_the_board", "B[HA] WR[0.5]", false},
        ResultCase {"half_a_pass", "B[@A] WR[0.5]", false},
        ResultCase {"win_rate_not_a_number", "B[AA] WR[0.5; DROP TABLE Moves]", false},
        ResultCase {"win_rate_nan", "B[AA] WR[nan]", false},
        ResultCase {"bitmap_not_a_number", "B[AA] CLEGALBITMAP[12a]", false},
        ResultCase {"loop_without_depth", "B[AA] CWIN[1] LOOP[AABB]", false},
        ResultCase {"short", "B[A", false}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST(ResultLine, BitmapsAreReadDecimalOrHexAndOnlyTheirFirstWord)
{
    // A 7 x 7 board has 49 points in bits 0 to 48 and the pass in bit 49, so kFull is 2^50 − 1 =
    // 1125899906842623, and the all-ones 64-bit value is cut down to it. Reading stops at '_', so
    // "0x10_77" yields 0x10 = 16.
    std::optional<QorResult> result
        = parseQorResult("B[AA] CLEGALBITMAP[1125899906842623] RLEGALBITMAP[0x10_77] RRZONEBITMAP[0] "
                         "CRZONEBITMAP[18446744073709551615]");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->childLegal, go_bitmap::kFull);
    EXPECT_EQ(result->resultLegal, 16u);
    EXPECT_EQ(result->rootZone, 0u);
    EXPECT_EQ(result->childZone, go_bitmap::kFull) << "bits above the pass are dropped";
    std::optional<QorResult> plain = parseQorResult("B[AA] WR[0.5]");
    ASSERT_TRUE(plain);
    // Bitmaps missing from the line read as 0.
    EXPECT_FALSE(plain->childLegal);
    EXPECT_FALSE(plain->rootZone);
}

TEST(ResultLine, TagNamesAreNotFoundInsideLongerNames)
{
    // "CWIN" must not be read from "RCWIN", nor "WR" from "XWR".
    std::optional<QorResult> result = parseQorResult("W[AA] RCWIN[1] XWR[0.9] WR[0.2] CWIN[0]");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->childValue, 0);
    EXPECT_DOUBLE_EQ(result->winRate, 0.2);
}

TEST(ResultLine, LoopsAreSortedByDepthKeepingTheOrderOfEqualDepths)
{
    // Each LOOP entry is letter pairs for points, the pass included, ending in a depth, with ';'
    // between entries. The sort is stable: the two depth-1 loops keep their line order ahead of
    // the depth-3 loop.
    std::optional<QorResult> result = parseQorResult("B[AA] CWIN[1] LOOP[AABBCCDD3;EE@@1;FFGG1]");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->loops.size(), 3u);
    EXPECT_EQ(result->loops[0], (QorLoop {{{4, 4}, kPassPoint}, 1}));
    EXPECT_EQ(result->loops[1], (QorLoop {{{5, 5}, {6, 6}}, 1}));
    EXPECT_EQ(result->loops[2], (QorLoop {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 3}));
}

TEST(ResultLine, TwinsAreMarkedOnlyByTwinTrue)
{
    // Any TWIN value other than TRUE, or no TWIN tag, leaves twin false.
    EXPECT_TRUE(parseQorResult("B[AA] TWIN[TRUE]")->twin);
    EXPECT_FALSE(parseQorResult("B[AA] TWIN[FALSE]")->twin);
    EXPECT_FALSE(parseQorResult("B[AA]")->twin);
}

TEST(ResultLine, WinValueRuleOfTheDesign)
{
    // CWIN 0 stays 0 whatever the colour. CWIN 1 gives 2 for colour 1 and 1 for colour 0, and CWIN
    // 2 swaps them.
    EXPECT_EQ(winValueOf("0", 1), 0);
    EXPECT_EQ(winValueOf("1", 1), 2);
    EXPECT_EQ(winValueOf("1", 0), 1);
    EXPECT_EQ(winValueOf("2", 1), 1);
    EXPECT_EQ(winValueOf("2", 0), 2);
}

TEST(GoBitmap, PointsPassAndSymmetries)
{
    // The bit index is x + 7*y, so {2,3} is bit 2 + 21 = 23.
    EXPECT_EQ(go_bitmap::bitOf({2, 3}), GoBitmap {1} << 23);
    EXPECT_EQ(go_bitmap::bitOf(kPassPoint), GoBitmap {1} << 49);
    EXPECT_EQ(go_bitmap::kFull, 1125899906842623u);
    const GoBitmap corner = go_bitmap::bitOf({0, 0}) | go_bitmap::bitOf(kPassPoint);
    // Each of the eight symmetries keeps the pass in place and maps the corner to a single point.
    // Applying one twice to the full set leaves it full.
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
        const GoBitmap moved = go_bitmap::transform(corner, symmetry);
        EXPECT_TRUE(go_bitmap::contains(moved, kPassPoint)) << "the pass never moves";
        EXPECT_EQ(__builtin_popcountll(moved), 2);
        EXPECT_EQ(go_bitmap::transform(go_bitmap::transform(go_bitmap::kFull, symmetry), symmetry),
            go_bitmap::kFull);
    }
    // Symmetry 1 moves the corner (0,0) to (0,6).
    EXPECT_EQ(go_bitmap::transform(corner, 1), go_bitmap::bitOf({0, 6}) | go_bitmap::bitOf(kPassPoint));
    // Board text is rows of '.' and 'X', each ending in CR LF, with row y = 0 first, so {1,0} is
    // the second character.
    EXPECT_EQ(go_bitmap::boardText(go_bitmap::bitOf({1, 0})).substr(0, 9), ".X.....\r\n");
}

TEST(GoBitmap, ParsingRefusesWhatIsNoNumber)
{
    // Decimal, and hex with 0x, are read, and a '_' ends the number. A bare prefix, a sign, other
    // trailing text or a value past 64 bits is refused.
    EXPECT_EQ(go_bitmap::parse("0x1f"), 31u);
    EXPECT_EQ(go_bitmap::parse("7_8"), 7u);
    EXPECT_FALSE(go_bitmap::parse(""));
    EXPECT_FALSE(go_bitmap::parse("0x"));
    EXPECT_FALSE(go_bitmap::parse("-1"));
    EXPECT_FALSE(go_bitmap::parse("1 OR 1=1"));
    EXPECT_FALSE(go_bitmap::parse("99999999999999999999999"));
}

} // namespace
} // namespace job_level
