#include "base/SgfEscape.h"

#include <gtest/gtest.h>

TEST(SgfEscapeTest, EscapesBackslashBracketAndColon)
{
    EXPECT_EQ(escapeSgfValue("a]b\\c:d", CodePage::Utf8), "a\\]b\\\\c\\:d");
    EXPECT_EQ(escapeSgfValue("", CodePage::Big5), "");
}

TEST(SgfEscapeTest, KeepsDoubleByteTrailBytesOfTheCodePage)
{
    // Big5 "\xB3\x5C" and "\xA1\x5D": trail bytes "\" and "]" stay unescaped.
    EXPECT_EQ(escapeSgfValue("\xB3\x5C\xA1\x5D]", CodePage::Big5), "\xB3\x5C\xA1\x5D\\]");
    // The same bytes in a UTF-8 record are single bytes and get escaped.
    EXPECT_EQ(escapeSgfValue("\xB3\x5C", CodePage::Utf8), "\xB3\\\\");
    EXPECT_EQ(escapeSgfValue("\xE4\xB8\xAD]", CodePage::Utf8), "\xE4\xB8\xAD\\]");
}
