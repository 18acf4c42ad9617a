#include "record/SgfTokenizer.h"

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

void SgfTokenizer::readIdentifier()
{
    tokenText_.clear();
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (isUpper(c))
            tokenText_ += c;
        else if (!isLower(c))
            break;
        ++pos_;
    }
}

bool SgfTokenizer::readValue()
{
    tokenText_.clear();
    const std::size_t size = text_.size();
    while (pos_ < size) {
        // Copy plain runs in one go; stop at the bytes that need a look.
        std::size_t runEnd = pos_;
        while (runEnd < size) {
            auto b = static_cast<unsigned char>(text_[runEnd]);
            if (b == ']' || b == '\\' || (b >= 0x80 && codePage_ != CodePage::Utf8))
                break;
            ++runEnd;
        }
        tokenText_.append(text_, pos_, runEnd - pos_);
        pos_ = runEnd;
        if (pos_ >= size)
            break;
        if (multiByteLength(codePage_, text_, pos_) == 2) {
            tokenText_.append(text_, pos_, 2);
            pos_ += 2;
            continue;
        }
        char c = text_[pos_++];
        if (c == ']')
            return true;
        if (c != '\\') {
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
        tokenText_ += escaped;
    }
    return false;
}
