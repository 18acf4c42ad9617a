/*
 * Checks the max-cores choice list: 301 items, zero-padded counts "001" to "300" and then
 * "Unlimited", with -1 standing for Unlimited and counts outside 1..300 mapping to index -1.
 */
#include "config/MaxCoresChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(MaxCoresChoiceTest, UnlimitedStandsForMinusOne)
{
    std::vector<std::string> items = maxCoresItems();
    ASSERT_EQ(items.size(), 301u);
    EXPECT_EQ(items[0], "001");
    EXPECT_EQ(items[4], "005");
    EXPECT_EQ(items[299], "300");
    EXPECT_EQ(items[300], "Unlimited");

    EXPECT_EQ(maxCoresItemIndex(-1), 300);
    EXPECT_EQ(maxCoresItemIndex(5), 4);
    EXPECT_EQ(maxCoresItemIndex(0), -1);
    EXPECT_EQ(maxCoresItemIndex(301), -1);

    EXPECT_EQ(maxCoresFromItem("Unlimited"), -1);
    EXPECT_EQ(maxCoresFromItem("005"), 5);
    // Each sampled count, including -1, must survive the trip from count to index to item text and
    // back to count.
    for (int cores : {-1, 1, 37, 300})
        EXPECT_EQ(maxCoresFromItem(items[static_cast<std::size_t>(maxCoresItemIndex(cores))]), cores);
}

} // namespace
