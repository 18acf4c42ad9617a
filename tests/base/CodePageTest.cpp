#include "base/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePageTest, CharsetNamesMapInAnyCase)
{
    struct Case {
        const char* name;
        std::optional<CodePage> expected;
    } cases[] = {
        {"UTF-8", CodePage::Utf8},
        {"utf8", CodePage::Utf8},
        {"Big5", CodePage::Big5},
        {"BIG5", CodePage::Big5},
        {"gb2312", CodePage::Gbk},
        {"GB18030", CodePage::Gbk},
        {"GBK", CodePage::Gbk},
        {"Shift_JIS", CodePage::ShiftJis},
        {"shift-jis", CodePage::ShiftJis},
        {"EUC-KR", CodePage::EucKr},
        {"ISO-8859-1", CodePage::SingleByte},
        {"Latin-1", CodePage::SingleByte},
        {"Windows-1252", CodePage::SingleByte},
        {"cp1250", CodePage::SingleByte},
        {"KOI8-R", CodePage::SingleByte},
        {"US-ASCII", CodePage::SingleByte},
        {"latin", std::nullopt},
        {"nonsense", std::nullopt},
        // Only a whole name names a charset.
        {"UTF8\xE6", std::nullopt},
        {"Big5(x)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codePageFromCharset(c.name), c.expected) << c.name;
}

TEST(CodePageTest, RejectsMalformedUtf8)
{
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF")); // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(isValidUtf8("\xE4\xB8")); // truncated
    EXPECT_FALSE(isValidUtf8("\xA4\x5C")); // Big5 pair
}

TEST(CodePageTest, DoubleByteRuleFollowsTheCodePage)
{
    // "\xB3\x5C" is a Big5 character whose trail byte is a backslash.
    EXPECT_EQ(multiByteLength(CodePage::Big5, "\xB3\x5C", 0), 2u);
    EXPECT_EQ(multiByteLength(CodePage::Utf8, "\xB3\x5C", 0), 1u);
    // A UTF-8 character ending in 0xAD followed by "]" stays apart under UTF-8.
    EXPECT_EQ(multiByteLength(CodePage::Utf8, "\xAD]", 0), 1u);
    EXPECT_EQ(multiByteLength(CodePage::Gbk, "\x81\x5D", 0), 2u);
    EXPECT_EQ(multiByteLength(CodePage::ShiftJis, "\x95\x5C", 0), 2u);
    EXPECT_EQ(multiByteLength(CodePage::ShiftJis, "\xA1\x5C", 0), 1u); // half-width katakana
    EXPECT_EQ(multiByteLength(CodePage::Big5, "\xB3", 0), 1u); // lead byte at the end
    EXPECT_EQ(multiByteLength(CodePage::SingleByte, "\xE9]", 0), 1u);
}
