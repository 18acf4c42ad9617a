#include "record/SgfTokenizer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::size_t kChunk = 16;

// A bit for each of the count (at most kChunk) bytes that is one of the
// bytes of set.
std::uint32_t bytesAmong(const char* bytes, std::size_t count, std::string_view set)
{
#if defined(__SSE2__)
    if (count == kChunk) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        __m128i hits = _mm_setzero_si128();
        for (const char c : set)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(c)));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
    }
#endif
    std::uint32_t found = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (set.find(bytes[i]) != std::string_view::npos)
            found |= std::uint32_t {1} << i;
    return found;
}

// The bytes that can change the structure outside double-byte characters,
// with the NUL that ends the text.
constexpr std::string_view kStructureBytes("()[]\\\0", 6);
// The bytes after which the brackets of a chunk need a closer look.
constexpr std::string_view kEscapeOrEnd("\\\0", 2);
// The bytes that end a run of plain bytes in a value.
constexpr std::string_view kValueStops("]\\\0", 3);

// For each of the count (at most kChunk) bits, whether an odd number of
// the bits up to and including it are set.
std::uint32_t prefixParity(std::uint32_t bits)
{
    static_assert(kChunk == 16);
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    return bits;
}

// Where the bytes that shape the structure are in a chunk of width (at
// most kChunk) bytes, one bit per byte, all from one look at the chunk.
struct ChunkBytes {
    std::uint32_t opens; // "["
    std::uint32_t closes; // "]"
    std::uint32_t parens; // "(" and ")"
    std::uint32_t escapesOrEnd; // "\\" and NUL
};
ChunkBytes chunkBytes(const char* bytes, std::size_t width)
{
#if defined(__SSE2__)
    if (width == kChunk) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        auto where = [&chunk](char c) {
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(c))));
        };
        return {where('['), where(']'), where('(') | where(')'), where('\\') | where('\0')};
    }
#endif
    return {bytesAmong(bytes, width, "["), bytesAmong(bytes, width, "]"), bytesAmong(bytes, width, "()"),
        bytesAmong(bytes, width, kEscapeOrEnd)};
}

// The "(" or ")" outside values in a chunk without "\\" or NUL whose
// brackets alternate ("[" outside a value, "]" inside one, as in nearly
// every chunk of a record), found for the whole chunk at once: each bracket
// turns the state over, so a byte is inside a value when an odd number of
// brackets up to it say so. Nothing when the chunk is not such a chunk.
struct ChunkStructure {
    std::uint32_t parensOutside; // bits of the "(" and ")" outside values
    bool endsInValue;
};
std::optional<ChunkStructure> alternatingChunk(const char* bytes, std::size_t width, bool startsInValue)
{
    const ChunkBytes found = chunkBytes(bytes, width);
    if (found.escapesOrEnd)
        return std::nullopt;
    const std::uint32_t all = (std::uint32_t {1} << width) - 1;
    std::uint32_t inside = prefixParity(found.opens | found.closes) & all;
    if (startsInValue)
        inside ^= all;
    // A "[" that would not open a value, or a "]" that would not close one.
    if ((found.opens & ~inside) != 0 || (found.closes & inside) != 0)
        return std::nullopt;
    return ChunkStructure {found.parens & ~inside, ((inside >> (width - 1)) & 1) != 0};
}

struct StructureStep {
    SgfToken token; // Open, Close or End
    std::size_t at; // where the token starts; at the end the NUL or the text's size
    bool endedInValue;
};

// The next "(" or ")" outside values from position from of a text without
// double-byte characters, or the end. Without byte pairs a value ends at the
// first "]" that no "\\" makes literal; what a "\\" does to line breaks
// changes no structure. The text is looked at in chunks of kChunk bytes,
// most of them at once (alternatingChunk), the rest visiting only the bytes
// that can matter: a large record is scanned whole before it is read, and
// going through it byte by byte showed in profiles.
StructureStep nextStructureWithoutPairs(std::string_view text, std::size_t from)
{
    const std::size_t size = text.size();
    const char* const data = text.data();
    bool inValue = false;
    std::size_t pos = from;
    while (pos < size) {
        const std::size_t chunk = pos;
        const std::size_t width = std::min(kChunk, size - chunk);
        pos = chunk + width;
        if (const auto quick = alternatingChunk(data + chunk, width, inValue)) {
            if (quick->parensOutside != 0) {
                const auto offset = static_cast<std::size_t>(std::countr_zero(quick->parensOutside));
                return {
                    data[chunk + offset] == '(' ? SgfToken::Open : SgfToken::Close, chunk + offset, false};
            }
            inValue = quick->endsInValue;
            continue;
        }
        // Otherwise the bytes that can matter are visited one by one.
        std::uint32_t candidates = bytesAmong(data + chunk, width, kStructureBytes);
        while (candidates != 0) {
            const auto offset = static_cast<std::size_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            const char c = data[chunk + offset];
            if (c == '\0')
                return {SgfToken::End, chunk + offset, inValue};
            if (inValue) {
                if (c == ']') {
                    inValue = false;
                } else if (c == '\\') {
                    // The next byte is literal, also when it is the first of
                    // the next chunk; a NUL after it still ends the text.
                    const std::size_t literal = chunk + offset + 1;
                    if (literal < size && data[literal] == '\0')
                        continue;
                    if (offset + 1 < width)
                        candidates &= ~(std::uint32_t {1} << (offset + 1));
                    else
                        pos = literal + 1;
                }
            } else if (c == '[') {
                inValue = true;
            } else if (c == '(' || c == ')') {
                return {c == '(' ? SgfToken::Open : SgfToken::Close, chunk + offset, false};
            }
        }
    }
    return {SgfToken::End, size, inValue};
}

// Ends the text at pos when a NUL is there, so that every later read, also
// after a rewind, meets the end. Whether it did.
bool cutAtNul(std::string_view& text, std::size_t pos)
{
    if (pos >= text.size() || text[pos] != '\0')
        return false;
    text = text.substr(0, pos);
    return true;
}

} // namespace

void SgfTokenizer::reset(std::string_view text, CodePage codePage)
{
    // A NUL byte ends the input. The text is cut where reading meets it
    // (cutAtNul) rather than searched here: an open sets up several
    // tokenizers over the whole text, most of which read only its first node.
    text_ = text;
    codePage_ = codePage;
    pos_ = text_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    tokenStart_ = pos_;
    lastToken_ = SgfToken::End;
    endedInValue_ = false;
    tokenText_.clear();
    identifier_.clear();
    fixedText_ = nullptr;
}

SgfToken SgfTokenizer::readToken()
{
    while (pos_ < text_.size() && isSpace(text_[pos_]))
        ++pos_;
    cutAtNul(text_, pos_);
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
                token = identifier_.empty() ? SgfToken::Unexpected : SgfToken::Identifier;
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
    endedInValue_ = false;
    SgfToken token = SgfToken::End;
    if (hasDoubleByteRule(codePage_)) {
        while (pos_ < size) {
            if (cutAtNul(text_, pos_))
                break;
            const char c = data[pos_++];
            if (c == '(' || c == ')') {
                tokenStart_ = pos_ - 1;
                token = c == '(' ? SgfToken::Open : SgfToken::Close;
                break;
            }
            if (c != '[')
                continue;
            keepValues_ = false;
            const bool closed = readValue();
            keepValues_ = true;
            if (!closed) {
                endedInValue_ = true;
                break;
            }
        }
    } else {
        const StructureStep step = nextStructureWithoutPairs(text_, pos_);
        if (step.token == SgfToken::End)
            text_ = text_.substr(0, step.at);
        token = step.token;
        tokenStart_ = step.at;
        pos_ = step.token == SgfToken::End ? step.at : step.at + 1;
        endedInValue_ = step.endedInValue;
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
        identifier_.assign(letters);
        return;
    }
    identifier_.clear();
    for (char c : letters)
        if (isUpper(c))
            identifier_ += c;
}

std::size_t SgfTokenizer::plainRunEnd(std::size_t from) const
{
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    if (hasDoubleByteRule(codePage_)) {
        std::size_t end = from;
        while (end < size) {
            const auto b = static_cast<unsigned char>(data[end]);
            if (b == ']' || b == '\\' || b == 0 || b >= 0x80)
                break;
            ++end;
        }
        return end;
    }
    // No byte pairs: the run ends at the first "]", "\\" or NUL, looked for
    // kChunk bytes at a time. Most values are points, numbers or comments of
    // a line, found in the first chunk or two.
    std::size_t at = from;
    for (; size - at >= kChunk; at += kChunk)
        if (const std::uint32_t stops = bytesAmong(data + at, kChunk, kValueStops))
            return at + static_cast<std::size_t>(std::countr_zero(stops));
    if (const std::uint32_t stops = bytesAmong(data + at, size - at, kValueStops))
        return at + static_cast<std::size_t>(std::countr_zero(stops));
    return size;
}

std::optional<SgfTokenizer::PlainProperty> SgfTokenizer::plainPropertyAt() const
{
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    std::size_t open = pos_;
    while (open < size && isUpper(data[open]))
        ++open;
    if (open == pos_ || open >= size || data[open] != '[')
        return std::nullopt;
    const std::size_t close = plainRunEnd(open + 1);
    if (close + 1 >= size || data[close] != ']')
        return std::nullopt;
    const char after = data[close + 1];
    if (!isUpper(after) && after != ';' && after != '(' && after != ')')
        return std::nullopt;
    return PlainProperty {text_.substr(pos_, open - pos_), text_.substr(open + 1, close - open - 1)};
}

void SgfTokenizer::takePlainProperty(const PlainProperty& property)
{
    identifier_.assign(property.id);
    tokenText_.assign(property.value);
    skipPlainProperty(property);
}

void SgfTokenizer::skipPlainProperty(const PlainProperty& property)
{
    const std::size_t close
        = static_cast<std::size_t>(property.value.data() - text_.data()) + property.value.size();
    tokenStart_ = close - property.value.size() - 1;
    pos_ = close + 1;
    fixedText_ = nullptr;
    endedInValue_ = false;
    lastToken_ = SgfToken::Value;
}

bool SgfTokenizer::readValue()
{
    tokenText_.clear();
    const std::size_t size = text_.size();
    // Most values are one plain run closed by "]", which no code page reads
    // as the first byte of a pair: taken in one copy.
    std::size_t runEnd = plainRunEnd(pos_);
    if (runEnd < size && text_[runEnd] == ']') {
        if (keepValues_)
            tokenText_.assign(text_.data() + pos_, runEnd - pos_);
        pos_ = runEnd + 1;
        return true;
    }
    for (; pos_ < size; runEnd = plainRunEnd(pos_)) {
        if (keepValues_)
            tokenText_.append(text_, pos_, runEnd - pos_);
        pos_ = runEnd;
        if (pos_ >= size)
            break;
        if (cutAtNul(text_, pos_))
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
        if (cutAtNul(text_, pos_))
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
