#pragma once

#include "document/KeywordMatcher.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The keyword search of the document: the search mode, the keywords of the
// last prepared search text, and where the last match lies.
class KeywordSearch {
public:
    // searchMode values.
    enum Mode : std::int32_t {
        kWholeText = 0, // the whole search text is one keyword
        kAllKeywords = 1, // every keyword must occur
        kAnyKeyword = 2, // some keyword must occur
    };

    std::int32_t searchMode() const { return searchMode_; }
    void setSearchMode(std::int32_t mode) { searchMode_ = mode; }
    // The mode commands: mode when it is not the current one, else back to kWholeText.
    void toggleSearchMode(std::int32_t mode) { searchMode_ = searchMode_ == mode ? kWholeText : mode; }

    // Builds the keywords of text for the current mode: the whole trimmed
    // text, or the words between blanks (space, tab, CR, LF). Returns
    // whether there is at least one keyword. Only ASCII letters compare
    // without case.
    bool prepare(std::string_view text, CodePage codePage);
    const std::vector<KeywordMatcher>& keywords() const { return keywords_; }

    // Whether comment matches the prepared keywords; on a match, matchStart
    // and matchEnd give the bytes of the recorded occurrence (end
    // exclusive): the first keyword that occurs in kAnyKeyword mode, the
    // last keyword in kAllKeywords mode.
    bool matches(std::string_view comment);
    std::int32_t matchStart() const { return matchStart_; }
    std::int32_t matchEnd() const { return matchEnd_; }

private:
    bool record(const KeywordMatcher& keyword, std::size_t position);

    std::int32_t searchMode_ = kWholeText;
    std::vector<KeywordMatcher> keywords_;
    std::int32_t matchStart_ = 0;
    std::int32_t matchEnd_ = 0;
};

// Trims blanks (space, tab, CR, LF) at both ends.
std::string_view trimBlanks(std::string_view text);
