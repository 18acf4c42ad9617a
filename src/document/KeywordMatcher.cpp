/*
 * Knuth-Morris-Pratt search that respects multi-byte characters. The constructor folds the
 * pattern's single-byte letters and builds the failure table. find() scans the text once, folding
 * single-byte text characters the same way. It rejects any full match that would begin or end
 * inside a character.
 */
#include "document/KeywordMatcher.h"

namespace {

unsigned char upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

} // namespace

KeywordMatcher::KeywordMatcher(std::string_view pattern, CodePage codePage, bool foldCase)
    : pattern_(pattern)
    , compared_(pattern)
    , failure_(pattern.size(), 0)
    , codePage_(codePage)
    , foldCase_(foldCase)
    , starts_(pattern.size(), 0)
{
    if (foldCase_) {
        // Each step jumps a whole character, so bytes inside a multi-byte character are never
        // folded.
        for (std::size_t i = 0; i < compared_.size();) {
            const std::size_t length = multiByteLength(codePage_, compared_, i);
            if (length == 1)
                compared_[i] = static_cast<char>(upper(static_cast<unsigned char>(compared_[i])));
            i += length;
        }
    }
    std::size_t k = 0;
    // For example, a pattern abab gives the table 0, 0, 1, 2.
    for (std::size_t i = 1; i < compared_.size(); ++i) {
        while (k > 0 && compared_[i] != compared_[k])
            k = static_cast<std::size_t>(failure_[k - 1]);
        if (compared_[i] == compared_[k])
            ++k;
        failure_[i] = static_cast<std::int32_t>(k);
    }
}

std::size_t KeywordMatcher::find(std::string_view text) const
{
    const std::size_t m = compared_.size();
    if (m == 0 || text.size() < m)
        return npos;
    std::size_t matched = 0;
    std::size_t characterEnd = 0;
    bool singleByte = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool start = i == characterEnd;
        if (start) {
            const std::size_t length = multiByteLength(codePage_, text, i);
            characterEnd = i + length;
            singleByte = length == 1;
        }
        // When a match ending at i completes, the ring of m flags still holds the flag of its
        // first position, because the m positions in between use distinct slots.
        starts_[i % m] = start;
        auto c = static_cast<unsigned char>(text[i]);
        if (foldCase_ && singleByte)
            c = upper(c);
        while (matched > 0 && static_cast<unsigned char>(compared_[matched]) != c)
            matched = static_cast<std::size_t>(failure_[matched - 1]);
        if (static_cast<unsigned char>(compared_[matched]) == c)
            ++matched;
        if (matched == m) {
            const std::size_t first = i + 1 - m;
            // A match must start at a character start and end where a character ends. Otherwise
            // the search falls back through the failure table and goes on.
            if (starts_[first % m] && characterEnd == i + 1)
                return first;
            matched = static_cast<std::size_t>(failure_[m - 1]);
        }
    }
    return npos;
}
