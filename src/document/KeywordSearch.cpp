/*
 * Turns a search text into KeywordMatcher objects according to the search mode and tests comments
 * against them. It keeps the byte range of the last recorded match for the caller to highlight.
 */
#include "document/KeywordSearch.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

} // namespace

std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    // All-blank text gives an empty view; for example, "  ab \n" gives "ab".
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool KeywordSearch::prepare(std::string_view text, CodePage codePage)
{
    // Old keywords are dropped first, so a text that yields none leaves nothing to match.
    keywords_.clear();
    text = trimBlanks(text);
    if (searchMode_ == kWholeText) {
        if (!text.empty())
            keywords_.emplace_back(text, codePage, true);
        return !keywords_.empty();
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(kBlanks, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            keywords_.emplace_back(text.substr(start, end - start), codePage, true);
        // Runs of blanks give empty pieces, which are skipped; for example, "go  joseki" gives two
        // keywords.
        start = end + 1;
    }
    return !keywords_.empty();
}

bool KeywordSearch::record(const KeywordMatcher& keyword, std::size_t position)
{
    matchStart_ = static_cast<std::int32_t>(position);
    matchEnd_ = static_cast<std::int32_t>(position + keyword.pattern().size());
    // Always returns true so that matches() can return through it.
    return true;
}

bool KeywordSearch::matches(std::string_view comment)
{
    if (keywords_.empty() || comment.empty())
        return false;
    if (searchMode_ == kAnyKeyword) {
        // Keywords are tried in their order in the text. The recorded one is therefore the first
        // listed keyword that occurs, not the one earliest in the comment.
        for (const KeywordMatcher& keyword : keywords_)
            if (auto position = keyword.find(comment); position != KeywordMatcher::npos)
                return record(keyword, position);
        return false;
    }
    if (searchMode_ == kAllKeywords) {
        std::size_t position = KeywordMatcher::npos;
        for (const KeywordMatcher& keyword : keywords_)
            if ((position = keyword.find(comment)) == KeywordMatcher::npos)
                return false;
        return record(keywords_.back(), position);
    }
    // kWholeText, and any other mode value, uses only the first keyword.
    const auto position = keywords_.front().find(comment);
    return position != KeywordMatcher::npos && record(keywords_.front(), position);
}
