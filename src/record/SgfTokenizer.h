#pragma once

#include "base/CodePage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class SgfToken {
    Unexpected = 0, // any other character; consumed, text "<UNKNOWN>"
    End = 1, // end of text or NUL, or a value without its "]"; text "EOF"
    Semicolon = 2,
    Open = 3,
    Close = 4,
    Identifier = 5,
    Value = 6,
};

// Reads SGF tokens from a text it does not own (the text must outlive it).
// Identifiers are runs of letters of which the upper-case ones count (old
// files write "GaMe" for GM); a run of lower-case letters alone is
// unexpected. Inside a value a backslash makes the next byte literal, a
// backslash before a line break removes both (soft break), and the two bytes
// of a double-byte character of the code page are copied as they stand. A
// UTF-8 byte-order mark at the start of the text is skipped.
class SgfTokenizer {
public:
    SgfTokenizer() = default;
    SgfTokenizer(std::string_view text, CodePage codePage) { reset(text, codePage); }

    void reset(std::string_view text, CodePage codePage);
    SgfToken next()
    {
        // A ";" right at the position, as nearly every node of a large
        // record follows the one before: told without a call.
        if (pos_ < text_.size() && text_[pos_] == ';') {
            tokenStart_ = pos_++;
            fixedText_ = ";";
            endedInValue_ = false;
            lastToken_ = SgfToken::Semicolon;
            return SgfToken::Semicolon;
        }
        return readToken();
    }
    // The next "(" or ")" outside values, or End: every other token is
    // stepped over as next() would read it, without its text. For scans that
    // need only the nesting of a record.
    SgfToken nextStructure();
    // A whole property of one value at the reading position, "ID[value]"
    // with an upper-case identifier and a value next() would copy in one run
    // (no "\\", NUL, or byte that the code page may pair), that another
    // token follows right after its "]" (an upper-case letter, ";", "(" or
    // ")"): most tags of a large record. Views into the text.
    struct PlainProperty {
        std::string_view id;
        std::string_view value;
    };
    std::optional<PlainProperty> peekPlainProperty() const
    {
        // Mostly the next node's ";" follows: told apart here, without a call.
        if (pos_ >= text_.size() || text_[pos_] < 'A' || text_[pos_] > 'Z')
            return std::nullopt;
        return plainPropertyAt();
    }
    // Reads the property peekPlainProperty found: the identifier, the value
    // and the position become what the two tokens of next() leave.
    void takePlainProperty(const PlainProperty& property);
    // Steps over it without copying its identifier and value: identifierText()
    // and valueText() keep those read before.
    void skipPlainProperty(const PlainProperty& property);

    // The identifier, the unescaped value, or the token's own text.
    std::string_view tokenText() const
    {
        if (fixedText_)
            return fixedText_;
        return lastToken_ == SgfToken::Identifier ? identifier_ : tokenText_;
    }
    // The identifier of the last Identifier token; it stays until the next
    // one, so a reader can hold it while the values that follow are read.
    const std::string& identifierText() const { return identifier_; }
    // The unescaped value of the last Value token.
    const std::string& valueText() const { return tokenText_; }
    SgfToken lastToken() const { return lastToken_; }
    // The last End token came from a value without its "]" (the text was cut
    // off inside a value), not from the end of the text between tokens.
    bool endedInValue() const { return endedInValue_; }
    std::size_t tokenStart() const { return tokenStart_; }
    std::size_t position() const { return pos_; }
    void rewind(std::size_t position) { pos_ = position; }
    // The text from the reading position on, not yet cut at a NUL: a reader
    // that looks ahead in it stops at a NUL itself.
    std::string_view rest() const { return text_.substr(pos_); }
    std::string_view text() const { return text_; }
    CodePage codePage() const { return codePage_; }

private:
    // next() for everything but a ";" at the position.
    SgfToken readToken();
    bool readValue();
    // The end of the plain bytes of a value from from: the first "]", "\\",
    // or byte that may lead a double-byte character.
    std::size_t plainRunEnd(std::size_t from) const;
    void readIdentifier();
    // peekPlainProperty once an upper-case letter is at the position.
    std::optional<PlainProperty> plainPropertyAt() const;

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t tokenStart_ = 0;
    SgfToken lastToken_ = SgfToken::End;
    bool endedInValue_ = false;
    // False while nextStructure() steps over values.
    bool keepValues_ = true;
    std::string tokenText_;
    std::string identifier_;
    // The text of a token that is not an identifier or value.
    const char* fixedText_ = nullptr;
    CodePage codePage_ = CodePage::Utf8;
};
