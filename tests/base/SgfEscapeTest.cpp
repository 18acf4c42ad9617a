#include "base/SgfEscape.h"

#include <gtest/gtest.h>

TEST(SgfEscapeTest, EscapesBackslashAndBracketButNotColon)
{
    // ":" separates the parts of composed values (LB[cc:text]); other
    // readers must see it as it stands.
    EXPECT_EQ(escapeSgfValue("a]b\\c:d", CodePage::Utf8), "a\\]b\\\\c:d");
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

TEST(SgfEscapeTest, ALoneLeadByteCannotPairWithTheNextByte)
{
    // Unescaped, "\xA4" before the closing "]" (or before the backslash of
    // an escape) would read back as one Big5 character.
    EXPECT_EQ(escapeSgfValue("\xA4", CodePage::Big5), "\\\xA4");
    EXPECT_EQ(escapeSgfValue("\xA4]", CodePage::Big5), "\xA4]");
    EXPECT_EQ(escapeSgfValue("\xA4:", CodePage::Big5), "\\\xA4:");
    // A pair stays a pair, whatever its second byte.
    EXPECT_EQ(escapeSgfValue("x\xA4\\", CodePage::Big5), "x\xA4\\");
    EXPECT_EQ(escapeSgfValue("\xA4", CodePage::Utf8), "\xA4");
    EXPECT_EQ(escapeSgfValue("\xE9]", CodePage::SingleByte), "\xE9\\]");
}
