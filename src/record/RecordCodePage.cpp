#include "record/RecordCodePage.h"

#include "record/SgfTokenizer.h"

#include <cstdint>
#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A "]" inside a value followed by what reads as SGF structure (";", "(",
// ")", or an identifier with its "["): the value most likely ran past its
// real end.
bool holdsStructure(std::string_view value)
{
    for (std::size_t pos = value.find(']'); pos != std::string_view::npos; pos = value.find(']', pos + 1)) {
        std::size_t next = pos + 1;
        while (next < value.size() && isSpace(value[next]))
            ++next;
        if (next >= value.size())
            continue;
        const char c = value[next];
        if (c == ';' || c == '(' || c == ')')
            return true;
        std::size_t end = next;
        while (end < value.size() && value[end] >= 'A' && value[end] <= 'Z')
            ++end;
        if (end > next && end < value.size() && value[end] == '[')
            return true;
    }
    return false;
}

// How badly the text reads under a code page: unexpected characters, a
// value cut off by the end, and values that swallowed structure.
long long readingDefects(std::string_view text, CodePage codePage)
{
    SgfTokenizer tokenizer(text, codePage);
    long long defects = 0;
    for (;;) {
        const SgfToken token = tokenizer.next();
        if (token == SgfToken::End)
            return defects + (tokenizer.endedInValue() ? 1 : 0);
        if (token == SgfToken::Unexpected
            || (token == SgfToken::Value && holdsStructure(tokenizer.valueText())))
            ++defects;
    }
}

// Whether some Big5 lead byte is followed by "\" or "]": only then can the
// Big5 and single-byte readings differ.
bool hasBig5BracketPairs(std::string_view text)
{
    for (std::size_t pos = 0; pos + 1 < text.size(); ++pos) {
        const char trail = text[pos + 1];
        if ((trail == '\\' || trail == ']') && multiByteLength(CodePage::Big5, text, pos) == 2)
            return true;
    }
    return false;
}

constexpr std::size_t kAsciiStep = 16;

bool isAsciiStep(const char* bytes)
{
    std::uint64_t halves[2];
    std::memcpy(halves, bytes, sizeof halves);
    return ((halves[0] | halves[1]) & 0x8080808080808080u) == 0;
}

// isValidUtf8 over the text, stepping over stretches of kAsciiStep ASCII
// bytes at once: a record without CA is checked whole at every open, once
// for the collection and once for the reader, and most of its bytes are
// ASCII. The stretches between them start where a character starts; one
// that ends inside a character fails as the whole text would, since the
// ASCII byte after it cannot continue the character.
bool isUtf8Text(std::string_view text)
{
    const std::size_t size = text.size();
    std::size_t pos = 0;
    std::size_t mixedFrom = std::string_view::npos;
    for (; pos + kAsciiStep <= size; pos += kAsciiStep) {
        if (!isAsciiStep(text.data() + pos)) {
            if (mixedFrom == std::string_view::npos)
                mixedFrom = pos;
        } else if (mixedFrom != std::string_view::npos) {
            if (!isValidUtf8(text.substr(mixedFrom, pos - mixedFrom)))
                return false;
            mixedFrom = std::string_view::npos;
        }
    }
    return isValidUtf8(text.substr(mixedFrom == std::string_view::npos ? pos : mixedFrom));
}

} // namespace

std::vector<std::string> firstNodeValues(std::string_view text, std::string_view id, CodePage codePage)
{
    std::vector<std::string> values;
    SgfTokenizer tokenizer(text, codePage);
    if (tokenizer.next() != SgfToken::Open || tokenizer.next() != SgfToken::Semicolon)
        return values;
    std::string current;
    for (;;) {
        SgfToken token = tokenizer.next();
        if (token == SgfToken::Identifier)
            current = tokenizer.tokenText();
        else if (token == SgfToken::Value && current == id)
            values.push_back(tokenizer.valueText());
        else if (token != SgfToken::Value)
            return values;
    }
}

std::optional<std::string> knownCharset(const std::vector<std::string>& values)
{
    for (const std::string& value : values)
        if (codePageFromCharset(value))
            return value;
    return std::nullopt;
}

std::optional<std::string> recordCharset(std::string_view text)
{
    std::optional<std::string> unconfirmed;
    for (CodePage rule :
        {CodePage::Utf8, CodePage::Big5, CodePage::Gbk, CodePage::ShiftJis, CodePage::EucKr}) {
        const std::optional<std::string> value = knownCharset(firstNodeValues(text, "CA", rule));
        if (!value)
            continue;
        // Read with the pairs of the charset it names, the node says so.
        const CodePage named = *codePageFromCharset(*value);
        if (named == rule || (!hasDoubleByteRule(named) && !hasDoubleByteRule(rule)))
            return value;
        if (!unconfirmed)
            unconfirmed = value;
    }
    return unconfirmed;
}

CodePageChoice detectRecordCodePage(std::string_view text)
{
    if (auto charset = recordCharset(text))
        return {*codePageFromCharset(*charset), false};
    if (isUtf8Text(text))
        return {CodePage::Utf8, false};
    if (!hasBig5BracketPairs(text))
        return {CodePage::Big5, false};
    if (readingDefects(text, CodePage::SingleByte) < readingDefects(text, CodePage::Big5))
        return {CodePage::SingleByte, true};
    return {CodePage::Big5, false};
}
