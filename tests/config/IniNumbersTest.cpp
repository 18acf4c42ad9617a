/*
 * Tests the number rules of the settings files: reading an int or the leading decimal of a text,
 * the text forms used for writing, and that the process locale does not change them.
 */
#include "config/IniNumbers.h"

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(IniNumbersTest, IntRule)
{
    // Leading blanks and a sign are accepted, digits are read up to the first other character, and
    // values out of range saturate at the int limits.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"  12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"3.9", 3},
        {"99999999999", std::numeric_limits<int>::max()},
        {"-99999999999", std::numeric_limits<int>::min()},
        // 2^64 and more must not wrap around to 0.
        {"18446744073709551616", std::numeric_limits<int>::max()},
        {"-36893488147419103232", std::numeric_limits<int>::min()},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(iniIntFromText(text), expected) << text;
}

TEST(IniNumbersTest, LeadingDecimalTakesTheLongestNumberPrefix)
{
    // "1e" reads as 1 because an exponent needs digits, and "0x10" reads only its "0". Infinity,
    // NaN and overflow all give nullopt.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0.75abc", 0.75},
        {"0.3", 0.3},
        {" -2.5", -2.5},
        {"+4", 4.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3x", 1000.0},
        {"1e", 1.0},
        {"1e-2", 0.01},
        {"2E+2", 200.0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", 0.0},
        {"1e400", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(leadingDecimal(text), expected) << text;
}

// Fixed six decimals for files and six significant digits for short text. The cached form stays
// integral up to 1e15, prints -0.0 as "0", and truncates toward zero, with NaN giving 0 and large
// values saturating.
TEST(IniNumbersTest, FormatsAsTheFilesAndTextsExpect)
{
    EXPECT_EQ(iniRealText(0.3), "0.300000");
    EXPECT_EQ(iniRealText(0.75), "0.750000");
    EXPECT_EQ(iniRealText(-1), "-1.000000");
    EXPECT_EQ(shortRealText(0.3), "0.3");
    EXPECT_EQ(shortRealText(300), "300");
    EXPECT_EQ(shortRealText(1.0 / 3), "0.333333");
    EXPECT_EQ(shortRealText(1e-7), "1e-07");
    EXPECT_EQ(cachedNumberText(30), "30");
    EXPECT_EQ(cachedNumberText(-0.0), "0");
    EXPECT_EQ(cachedNumberText(0.3), "0.3");
    EXPECT_EQ(cachedNumberText(1e15), "1000000000000000");
    EXPECT_EQ(cachedNumberText(1e20), "1e+20");
    EXPECT_EQ(truncateToInt(-2.7), -2);
    EXPECT_EQ(truncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(truncateToInt(1e12), std::numeric_limits<int>::max());
}

// A "," decimal point in the process locale must never reach a file.
TEST(IniNumbersTest, IgnoresTheProcessLocale)
{
    DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << DecimalCommaLocale::kName << " is not installed (./test.sh generates it)";
    EXPECT_EQ(iniRealText(0.75), "0.750000");
    EXPECT_EQ(shortRealText(0.3), "0.3");
    EXPECT_EQ(cachedNumberText(200000), "200000");
    EXPECT_EQ(leadingDecimal("0.75"), 0.75);
    // With a comma locale, "0,75" reads only its "0".
    EXPECT_EQ(leadingDecimal("0,75"), 0.0);
}

} // namespace
