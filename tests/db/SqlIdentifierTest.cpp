/*
 * Tests the checks for plain SQL identifiers, database names, comma-separated column lists and
 * ORDER BY clauses, each given good and bad inputs.
 */
#include "db/SqlIdentifier.h"

#include <gtest/gtest.h>
#include <string>

TEST(SqlIdentifierTest, AcceptsOnlyPlainNames)
{
    // 64 characters pass and 65 fail. UTF-8 accented bytes fail, and so does an embedded zero,
    // which is built with length 3 so the zero is kept.
    const std::string longest(64, 'a');
    for (const std::string& good : {std::string("Moves"), std::string("_x9"), longest})
        EXPECT_TRUE(isSqlIdentifier(good)) << good;
    for (const std::string& bad :
        {std::string(""), std::string("9Moves"), std::string("Moves;"), std::string("Mo ves"),
            std::string("Moves`"), std::string("Mov\xc3\xa9s"), longest + "a", std::string("a\0b", 3)})
        EXPECT_FALSE(isSqlIdentifier(bad)) << bad;

    // Database names may start with a digit and hold $, but not backquotes, spaces, dashes, dots,
    // slashes or quotes.
    EXPECT_TRUE(isDatabaseName("2024_run$1"));
    for (const char* bad : {"", "a`b", "a b", "a-b", "a.b", "a/b", "a'b"})
        EXPECT_FALSE(isDatabaseName(bad)) << bad;
}

TEST(SqlIdentifierTest, ChecksListsAndOrderClauses)
{
    EXPECT_TRUE(isColumnList("WinRate, WinRateSquareSum,UcbScore"));
    EXPECT_TRUE(isColumnList("Hashkey"));
    // Every comma needs a name on each side. A space after a comma is allowed, but not one inside
    // a name. A star and subqueries are refused.
    for (const char* bad : {"", "a,", ",a", "a b", "a,(SELECT 1)", "*"})
        EXPECT_FALSE(isColumnList(bad)) << bad;

    EXPECT_TRUE(isOrderClause("UcbScore DESC"));
    EXPECT_TRUE(isOrderClause("WinValue ASC, MoveCount DESC, MoveId"));
    // Each term is a name with an optional ASC or DESC; extra words, calls and a trailing comma
    // fail.
    for (const char* bad : {"", "UcbScore DESC LIMIT 1", "UcbScore; DROP TABLE Moves", "RAND()", "a DESC,"})
        EXPECT_FALSE(isOrderClause(bad)) << bad;
}
