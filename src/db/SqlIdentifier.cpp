/*
 * Checks names before they are written into SQL text, using only ASCII byte comparisons, so any
 * byte outside the allowed set fails, non-ASCII ones included. The list checks split at commas,
 * trim spaces and tabs from each part, and apply the identifier check to each part.
 */
#include "db/SqlIdentifier.h"

#include <vector>

namespace {

constexpr std::size_t kMaxNameLength = 64;

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isBlank(char c)
{
    // Only space and tab are trimmed, so a line break in a list makes its part fail.
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        // Empty parts are kept, so an empty list, a doubled comma or a trailing comma yields an
        // empty part that the identifier check refuses.
        parts.push_back(trimBlanks(text.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

bool isSqlIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength || isAsciiDigit(name.front()))
        return false;
    for (char c : name) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_')
            return false;
    }
    return true;
}

bool isDatabaseName(std::string_view name)
{
    // Unlike an identifier, a database name may start with a digit.
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    for (char c : name) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_' && c != '$')
            return false;
    }
    return true;
}

bool isColumnList(std::string_view list)
{
    for (std::string_view part : splitAt(list, ',')) {
        if (!isSqlIdentifier(part))
            return false;
    }
    return true;
}

bool isOrderClause(std::string_view clause)
{
    for (std::string_view part : splitAt(clause, ',')) {
        // For "UcbScore DESC" the column is "UcbScore" and the rest trims to "DESC". Mixed case
        // such as "Desc" is refused.
        std::size_t blank = part.find_first_of(" \t");
        std::string_view column = part.substr(0, blank);
        if (!isSqlIdentifier(column))
            return false;
        if (blank != std::string_view::npos) {
            std::string_view direction = trimBlanks(part.substr(blank));
            if (direction != "ASC" && direction != "DESC" && direction != "asc" && direction != "desc")
                return false;
        }
    }
    return true;
}
