#include "ui/common/CoordinateLabels.h"

#include <gtest/gtest.h>

TEST(CoordinateLabelsTest, ColumnsSkipIAndEndInDigits)
{
    std::string columns;
    for (int r = 0; r < 35; ++r)
        columns += columnLabel(r);
    EXPECT_EQ(columns, "ABCDEFGHJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_EQ(rowLabel(19, 0), "19");
    EXPECT_EQ(rowLabel(19, 18), " 1");
}
