#pragma once

#include "base/CodePage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finds one pattern in record text by Knuth-Morris-Pratt matching. Text and
// pattern are bytes in the record's code page: a match starts and ends on
// character boundaries of the text, so the second byte of a double-byte
// character (which may look like "\" or a letter) never takes part in a
// match of other text. With foldCase the ASCII letters compare without
// case; every other byte, and every byte of a double-byte character,
// compares exactly.
//
// One matcher is not for use from several threads at once (find() keeps a
// scratch buffer).
class KeywordMatcher {
public:
    KeywordMatcher(std::string_view pattern, CodePage codePage, bool foldCase);

    // Byte position of the first match in text, or npos. An empty pattern
    // never matches.
    std::size_t find(std::string_view text) const;
    bool occursIn(std::string_view text) const { return find(text) != npos; }

    // The pattern as given.
    const std::string& pattern() const { return pattern_; }
    // The failure table: entry i is the length of the longest proper prefix
    // of the pattern's first i + 1 bytes that is also their suffix.
    const std::vector<std::int32_t>& failureTable() const { return failure_; }

    static constexpr std::size_t npos = std::string_view::npos;

private:
    std::string pattern_;
    // The pattern with its single-byte letters folded when foldCase is set.
    std::string compared_;
    std::vector<std::int32_t> failure_;
    CodePage codePage_;
    bool foldCase_;
    // Whether each of the last pattern-length text positions starts a
    // character, indexed by position modulo the pattern length.
    mutable std::vector<unsigned char> starts_;
};
