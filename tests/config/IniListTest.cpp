/*
 * Tests splitting a list at '|', or at '+' when no '|' is present, and that joining items and
 * splitting the result gives them back.
 */
#include "config/IniList.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

TEST(IniListTest, SplitsAtBarsOrElsePluses)
{
    // One trailing empty item is dropped, so "A|" gives one item and "A||" is needed for a
    // trailing empty one.
    const std::pair<const char*, Items> cases[] = {
        {"ERROR|INFO", {"ERROR", "INFO"}},
        {"ERROR+INFO", {"ERROR", "INFO"}},
        {"A+B|C", {"A+B", "C"}},
        {"", {}},
        {"SJ", {"SJ"}},
        {"A||B", {"A", "", "B"}},
        {"A|", {"A"}},
        {"A||", {"A", ""}},
        {"|A", {"", "A"}},
        {"+", {""}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(splitIniList(text), expected) << text;
}

TEST(IniListTest, JoinReadsBack)
{
    const Items cases[] = {{}, {"OAW", "OM", "OJAD", "OJD"}, {"", "A"}, {"A", "", "B"}, {"x+y"}, {""},
        {"A", ""}, {"", ""}, {"a+b", "c"}};
    for (const Items& items : cases)
        EXPECT_EQ(splitIniList(joinIniList(items)), items) << joinIniList(items);
}

} // namespace
