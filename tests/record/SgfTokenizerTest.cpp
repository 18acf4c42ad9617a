#include "record/SgfTokenizer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::string> tokens(std::string_view text, CodePage codePage = CodePage::Utf8)
{
    SgfTokenizer tokenizer(text, codePage);
    std::vector<std::string> out;
    for (;;) {
        SgfToken token = tokenizer.next();
        out.push_back(std::to_string(static_cast<int>(token)) + ":" + std::string(tokenizer.tokenText()));
        if (token == SgfToken::End)
            return out;
    }
}

// The Open and Close tokens that the structure scan finds, with where they
// start, and how the scan ended.
std::pair<std::vector<std::pair<SgfToken, std::size_t>>, bool> structure(
    std::string_view text, CodePage codePage)
{
    SgfTokenizer tokenizer(text, codePage);
    std::vector<std::pair<SgfToken, std::size_t>> found;
    for (SgfToken token = tokenizer.nextStructure(); token != SgfToken::End;
         token = tokenizer.nextStructure())
        found.emplace_back(token, tokenizer.tokenStart());
    return {found, tokenizer.endedInValue()};
}

} // namespace

TEST(SgfTokenizerTest, SplitsTextIntoTokens)
{
    EXPECT_EQ(tokens(" (;GaMe[1]\n B[aa] )x"),
        (std::vector<std::string> {
            "3:(", "2:;", "5:GM", "6:1", "5:B", "6:aa", "4:)", "0:<UNKNOWN>", "1:EOF"}));
    EXPECT_EQ(tokens("abc[1]"), (std::vector<std::string> {"0:<UNKNOWN>", "6:1", "1:EOF"}));
    EXPECT_EQ(tokens(std::string_view("(;\0;", 4)), (std::vector<std::string> {"3:(", "2:;", "1:EOF"}));
}

TEST(SgfTokenizerTest, ValuesUnescapeAndJoinSoftLineBreaks)
{
    const std::pair<std::string, std::string> cases[] = {
        {"[a\\]b\\\\c]", "a]b\\c"},
        {"[a\\\nb]", "ab"},
        {"[a\\\r\nb]", "ab"},
        {"[a\\\n\rb]", "ab"},
        {"[a\\\n\nb]", "a\nb"},
        {"[line\r\nbreak]", "line\r\nbreak"},
        {"[\\:]", ":"},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(tokens(text), (std::vector<std::string> {"6:" + value, "1:EOF"})) << text;
    EXPECT_EQ(tokens("[open"), (std::vector<std::string> {"1:EOF"}));
    EXPECT_EQ(tokens("[open\\"), (std::vector<std::string> {"1:EOF"}));
    // A "]" or "\\" at every place of the 16-byte chunk that a value's
    // first bytes are searched in, and past it.
    for (std::size_t shift = 0; shift < 40; ++shift) {
        const std::string pad(shift, 'x');
        EXPECT_EQ(tokens("[" + pad + "\\]" + pad + "][" + pad + "]"),
            (std::vector<std::string> {"6:" + pad + "]" + pad, "6:" + pad, "1:EOF"}))
            << shift;
    }
}

TEST(SgfTokenizerTest, DoubleByteCharactersKeepTheirTrailBytes)
{
    EXPECT_EQ(tokens("[\xB3\x5C]", CodePage::Big5), (std::vector<std::string> {"6:\xB3\x5C", "1:EOF"}));
    EXPECT_EQ(tokens("[\xA1\x5D]", CodePage::Big5), (std::vector<std::string> {"6:\xA1\x5D", "1:EOF"}));
    EXPECT_EQ(tokens("[\x95\x5C]", CodePage::ShiftJis), (std::vector<std::string> {"6:\x95\x5C", "1:EOF"}));
    // In UTF-8 the same lead byte does not swallow the "]".
    EXPECT_EQ(tokens("[\xE4\xB8\xAD][x]", CodePage::Utf8),
        (std::vector<std::string> {"6:\xE4\xB8\xAD", "6:x", "1:EOF"}));
}

TEST(SgfTokenizerTest, ByteOrderMarkAndCutOffValues)
{
    EXPECT_EQ(tokens("\xEF\xBB\xBF(;)"), (std::vector<std::string> {"3:(", "2:;", "4:)", "1:EOF"}));
    // Only at the start: elsewhere the bytes are unexpected.
    EXPECT_EQ(tokens(";\xEF\xBB\xBF")[1], "0:<UNKNOWN>");
    SgfTokenizer cut("C[never ends", CodePage::Utf8);
    cut.next();
    EXPECT_EQ(cut.next(), SgfToken::End);
    EXPECT_TRUE(cut.endedInValue());
    SgfTokenizer whole("C[ends] ", CodePage::Utf8);
    while (whole.next() != SgfToken::End) { }
    EXPECT_FALSE(whole.endedInValue());
}

// The structure scan must find exactly the "(" and ")" that next() reads,
// at the same places, and end the same way: a game that a comment, an
// escape or a double-byte trail byte hides from one and not the other would
// split a collection wrongly.
TEST(SgfTokenizerTest, StructureScanSeesTheParenthesesTokensSee)
{
    std::vector<std::pair<std::string, CodePage>> cases = {
        {"(;C[a (b) c])\n(;B[aa](;W[bb])(;W[cc]))", CodePage::Utf8},
        {"(;C[\\](])(;C[\\\\](;))", CodePage::Utf8},
        {"(;C[soft\\\r\n(]) x (;lower[)])", CodePage::Utf8},
        {"(;C[\xA1\x5D(])(;C[\xB3\x5C](;))", CodePage::Big5},
        {"(;C[\xA1\x5D(])(;C[\xB3\x5C](;))", CodePage::SingleByte},
        {"(;C[\x95\x5C](;)", CodePage::ShiftJis},
        {"\xEF\xBB\xBF(;)", CodePage::Utf8},
        {"(;C[never ends (;)", CodePage::Utf8},
        {"(;C[ends in an escape\\", CodePage::Big5},
        {std::string("(;)\0(;)", 7), CodePage::Utf8},
    };
    // Escapes and parentheses at every place of the 16-byte chunks that the
    // scan looks at at once, an escape that ends a chunk among them.
    for (std::size_t shift = 0; shift < 40; ++shift) {
        const std::string pad(shift, 'x');
        cases.push_back({"(;C[" + pad + "\\](])(;C[" + pad + "\\\\](;))(;B[aa]" + pad + ")", CodePage::Utf8});
        cases.push_back({"(;C[" + pad + "\\", CodePage::SingleByte});
        cases.push_back({"(;C[" + pad + "\\]", CodePage::Utf8});
    }
    for (const auto& [text, codePage] : cases) {
        SgfTokenizer tokens(text, codePage);
        std::vector<std::pair<SgfToken, std::size_t>> expected;
        for (SgfToken token = tokens.next(); token != SgfToken::End; token = tokens.next())
            if (token == SgfToken::Open || token == SgfToken::Close)
                expected.emplace_back(token, tokens.tokenStart());
        SgfTokenizer structure(text, codePage);
        std::vector<std::pair<SgfToken, std::size_t>> found;
        for (SgfToken token = structure.nextStructure(); token != SgfToken::End;
             token = structure.nextStructure())
            found.emplace_back(token, structure.tokenStart());
        EXPECT_EQ(found, expected) << text;
        EXPECT_EQ(structure.endedInValue(), tokens.endedInValue()) << text;
    }
}

// A NUL is found only where reading gets to it, yet it must end the text
// wherever it stands: between tokens, in a short or a long value, after an
// escape, after a double-byte lead byte, in every place of a scanned chunk.
TEST(SgfTokenizerTest, ANulEndsTheTextWhereverItStands)
{
    const std::string record
        = "(;GM[1]C[a comment longer than one chunk \\ with \\] escapes\\\n and (parens)]"
          "(;B[aa]C[\xA1\x5D(\xB3\x5C])(;W[bb]lower[x]C[soft\\\r\nbreak\\]))";
    for (const CodePage codePage : {CodePage::Utf8, CodePage::Big5, CodePage::SingleByte}) {
        for (std::size_t at = 0; at <= record.size(); ++at) {
            const std::string cut = record.substr(0, at);
            std::string withNul = record;
            withNul.insert(at, 1, '\0');
            EXPECT_EQ(tokens(withNul, codePage), tokens(cut, codePage)) << at;
            EXPECT_EQ(structure(withNul, codePage), structure(cut, codePage)) << at;
            SgfTokenizer read(withNul, codePage);
            while (read.next() != SgfToken::End) { }
            EXPECT_EQ(read.position(), at);
            SgfTokenizer readCut(cut, codePage);
            while (readCut.next() != SgfToken::End) { }
            EXPECT_EQ(read.endedInValue(), readCut.endedInValue()) << at;
        }
    }
}
