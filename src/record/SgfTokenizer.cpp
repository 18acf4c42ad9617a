#include "record/SgfTokenizer.h"

#include <algorithm>
#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

} // namespace

void SgfTokenizer::reset(std::string_view text, CodePage codePage)
{
    // A NUL byte ends the input.
    auto nul = text.find('\0');
    text_ = nul == std::string_view::npos ? text : text.substr(0, nul);
    codePage_ = codePage;
    pos_ = text_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    tokenStart_ = pos_;
    lastToken_ = SgfToken::End;
    endedInValue_ = false;
    tokenText_.clear();
    fixedText_ = nullptr;
}

SgfToken SgfTokenizer::next()
{
    while (pos_ < text_.size() && isSpace(text_[pos_]))
        ++pos_;
    tokenStart_ = pos_;
    fixedText_ = nullptr;
    endedInValue_ = false;
    SgfToken token;
    if (pos_ >= text_.size()) {
        fixedText_ = "EOF";
        token = SgfToken::End;
    } else {
        char c = text_[pos_++];
        switch (c) {
        case '(':
            fixedText_ = "(";
            token = SgfToken::Open;
            break;
        case ')':
            fixedText_ = ")";
            token = SgfToken::Close;
            break;
        case ';':
            fixedText_ = ";";
            token = SgfToken::Semicolon;
            break;
        case '[':
            if (readValue()) {
                token = SgfToken::Value;
            } else {
                fixedText_ = "EOF";
                token = SgfToken::End;
                endedInValue_ = true;
            }
            break;
        default:
            if (isUpper(c) || isLower(c)) {
                --pos_;
                readIdentifier();
                token = tokenText_.empty() ? SgfToken::Unexpected : SgfToken::Identifier;
                if (token == SgfToken::Unexpected)
                    fixedText_ = "<UNKNOWN>";
            } else {
                fixedText_ = "<UNKNOWN>";
                token = SgfToken::Unexpected;
            }
        }
    }
    lastToken_ = token;
    return token;
}

SgfToken SgfTokenizer::nextStructure()
{
    // Letters, ";" and anything unexpected are single bytes or runs that
    // never hold "(", ")" or "[", so only values need reading as next() does.
    const std::size_t size = text_.size();
    const char* const data = text_.data();
    const bool doubleByte = hasDoubleByteRule(codePage_);
    endedInValue_ = false;
    SgfToken token = SgfToken::End;
    while (pos_ < size) {
        const char c = data[pos_++];
        if (c == '(' || c == ')') {
            tokenStart_ = pos_ - 1;
            token = c == '(' ? SgfToken::Open : SgfToken::Close;
            break;
        }
        if (c != '[')
            continue;
        if (doubleByte) {
            keepValues_ = false;
            const bool closed = readValue();
            keepValues_ = true;
            if (!closed) {
                endedInValue_ = true;
                break;
            }
            continue;
        }
        // Without byte pairs a value ends at the first "]" that no "\\"
        // makes literal; what a "\\" does to line breaks changes no structure.
        bool closed = false;
        while (pos_ < size) {
            const char v = data[pos_++];
            if (v == ']') {
                closed = true;
                break;
            }
            if (v == '\\' && pos_ < size)
                ++pos_;
        }
        if (!closed) {
            endedInValue_ = true;
            break;
        }
    }
    if (token == SgfToken::End)
        tokenStart_ = pos_;
    fixedText_ = token == SgfToken::Open ? "(" : token == SgfToken::Close ? ")" : "EOF";
    lastToken_ = token;
    return token;
}

void SgfTokenizer::readIdentifier()
{
    // Most identifiers are upper case only and become the token text whole.
    const std::size_t start = pos_;
    const std::size_t size = text_.size();
    bool lowerSeen = false;
    while (pos_ < size) {
        const char c = text_[pos_];
        if (isLower(c))
            lowerSeen = true;
        else if (!isUpper(c))
            break;
        ++pos_;
    }
    const std::string_view letters = text_.substr(start, pos_ - start);
    if (!lowerSeen) {
        tokenText_.assign(letters);
        return;
    }
    tokenText_.clear();
    for (char c : letters)
        if (isUpper(c))
            tokenText_ += c;
}

std::size_t SgfTokenizer::plainRunEnd() const
{
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    if (hasDoubleByteRule(codePage_)) {
        std::size_t end = pos_;
        while (end < size) {
            const auto b = static_cast<unsigned char>(data[end]);
            if (b == ']' || b == '\\' || b >= 0x80)
                break;
            ++end;
        }
        return end;
    }
    // No byte pairs: the run ends at the first "]" or "\\". Most values are
    // points or numbers of a few bytes, looked at one by one; the rest of a
    // longer value (a comment) is searched with the library's block search.
    const std::size_t quickEnd = std::min(size, pos_ + 16);
    for (std::size_t end = pos_; end < quickEnd; ++end)
        if (data[end] == ']' || data[end] == '\\')
            return end;
    if (quickEnd == size)
        return size;
    const char* from = data + pos_;
    const std::size_t left = size - pos_;
    const void* close = std::memchr(from, ']', left);
    const std::size_t closeAt
        = close ? static_cast<std::size_t>(static_cast<const char*>(close) - from) : left;
    const void* escape = std::memchr(from, '\\', closeAt);
    return pos_ + (escape ? static_cast<std::size_t>(static_cast<const char*>(escape) - from) : closeAt);
}

bool SgfTokenizer::readValue()
{
    tokenText_.clear();
    const std::size_t size = text_.size();
    while (pos_ < size) {
        const std::size_t runEnd = plainRunEnd();
        if (keepValues_)
            tokenText_.append(text_, pos_, runEnd - pos_);
        pos_ = runEnd;
        if (pos_ >= size)
            break;
        if (multiByteLength(codePage_, text_, pos_) == 2) {
            if (keepValues_)
                tokenText_.append(text_, pos_, 2);
            pos_ += 2;
            continue;
        }
        char c = text_[pos_++];
        if (c == ']')
            return true;
        if (c != '\\') {
            if (keepValues_)
                tokenText_ += c;
            continue;
        }
        if (pos_ >= size)
            break;
        char escaped = text_[pos_++];
        if (escaped == '\n' || escaped == '\r') {
            char other = escaped == '\n' ? '\r' : '\n';
            if (pos_ < size && text_[pos_] == other)
                ++pos_;
            continue;
        }
        if (keepValues_)
            tokenText_ += escaped;
    }
    return false;
}
