/*
 * Tests the number helpers of base/Numbers.h. Formatting and parsing must give the same text under
 * a process locale whose decimal separator is a comma. The strict parsers return std::nullopt
 * unless the whole text is a number in range. The leading parsers read a number prefix like atoi
 * and clamp out-of-range values to the int64 limits.
 */
#include "base/Numbers.h"

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>
#include <limits>

TEST(NumbersTest, FormatsWithoutTheProcessLocale)
{
    // The locale with a decimal comma really is in force (printf writes
    // "0,5"); none of our texts may change under it.
    DecimalCommaLocale comma;
    // Without that locale the checks below would pass under any implementation, so the test stops
    // here instead.
    ASSERT_TRUE(comma.active()) << DecimalCommaLocale::kName << " is not installed (./test.sh generates it)";
    EXPECT_EQ(formatDouble(0.5), "0.5");
    EXPECT_EQ(formatFixed(1.25, 6), "1.250000");
    EXPECT_EQ(parseDouble("2.5"), 2.5);
    EXPECT_EQ(leadingDouble("3.75abc"), 3.75);
    EXPECT_EQ(formatInt(-1234567), "-1234567");
}

TEST(NumbersTest, StrictParsersWantTheWholeText)
{
    EXPECT_EQ(parseInt("-42"), -42);
    EXPECT_EQ(parseInt("+7"), 7);
    EXPECT_EQ(parseInt("7x"), std::nullopt);
    EXPECT_EQ(parseInt(""), std::nullopt);
    EXPECT_EQ(parseInt(" 7"), std::nullopt);
    // 2^64 - 1 is the largest value accepted; one more overflows and gives std::nullopt.
    EXPECT_EQ(parseUnsigned("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(parseUnsigned("18446744073709551616"), std::nullopt);
    EXPECT_EQ(parseDouble("1e3"), 1000.0);
}

TEST(NumbersTest, LeadingParsersBehaveLikeAtoi)
{
    // Leading spaces are skipped and reading stops at the first non-digit. A sign must be directly
    // followed by a digit, so "- 4" gives 0, as does text with no digits at all.
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {{"  12ab", 12}, {"-3", -3}, {"+5", 5}, {"abc", 0}, {"", 0}, {"- 4", 0},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        // At and beyond 2^64 the digits would wrap around to small numbers.
        {"18446744073709551616", std::numeric_limits<std::int64_t>::max()},
        {"184467440737095516160", std::numeric_limits<std::int64_t>::max()},
        {"-18446744073709551617", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : cases)
        EXPECT_EQ(leadingInt(c.text), c.value) << c.text;
    // The leading space is skipped and "0.25e1" is read as 2.5; the "z" ends the number.
    EXPECT_EQ(leadingDouble(" 0.25e1z"), 2.5);
    EXPECT_EQ(leadingDouble("x"), 0.0);
}
