/*
 * Splits list values and joins lists so that a joined list splits back into the same items.
 */
#include "config/IniList.h"

std::vector<std::string> splitIniList(std::string_view text)
{
    std::vector<std::string> items;
    if (text.empty())
        return items;
    // The separator is chosen once for the whole value: "a+b|c" splits only at '|', into "a+b" and
    // "c".
    char separator = text.find('|') != std::string_view::npos ? '|' : '+';
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        items.emplace_back(text.substr(start, found - start));
        start = found + 1;
    }
    // A trailing separator adds no item, so "a|" gives one item.
    if (start < text.size())
        items.emplace_back(text.substr(start));
    return items;
}

std::string joinIniList(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += '|';
        text += items[i];
    }
    // ["a+b"] becomes "a+b|" rather than "a+b", which would split at '+'; ["a", ""] becomes "a||",
    // because "a|" would read back as ["a"].
    bool plusesWouldSplit = text.find('|') == std::string::npos && text.find('+') != std::string::npos;
    if (!items.empty() && (items.back().empty() || plusesWouldSplit))
        text += '|';
    return text;
}
