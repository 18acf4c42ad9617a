/*
 * Keeps a settings file as a list of lines, each with its own ending, and keeps no parsed index.
 * find and set reclassify each line through classify() while they walk the list, tracking the
 * current section the same way. set replaces a value in place or inserts new lines, and text()
 * joins the lines unchanged.
 */
#include "config/IniDocument.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    // Line breaks are not blanks here; content() removes them separately.
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lowerAscii(char c)
{
    // Only A to Z are folded, so other bytes must match exactly and no locale is consulted.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

bool enclosedInQuotes(std::string_view text)
{
    // At least two characters are needed so a lone quote is not both ends; "'x\"" with mismatched
    // quotes does not count.
    return text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
}

// The line without its ending.
std::string_view content(std::string_view line)
{
    // Removes "\n" and then "\r", so both "\n" and "\r\n" endings are dropped.
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

struct LineInfo {
    enum class Kind { Other, Section, Entry };
    Kind kind = Kind::Other;
    // The section name or the key, trimmed.
    std::string_view name;
    // The value, trimmed, quotes not yet removed.
    std::string_view value;
    // Offset of the value in the line: after "=" and the blanks that follow it.
    std::size_t valueOffset = 0;
};

LineInfo classify(std::string_view line, bool firstLine)
{
    LineInfo info;
    std::string_view text = content(line);
    std::size_t start = 0;
    // i == 0 from the callers lets the byte order mark be skipped on the first line only.
    if (firstLine && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        start = kByteOrderMark.size();
    while (start < text.size() && isBlank(text[start]))
        ++start;
    // A blank line or one starting with ';' is Other.
    if (start == text.size() || text[start] == ';')
        return info;
    // A '[' with no ']' makes the line Other, not a header, and any text after ']' is ignored.
    if (text[start] == '[') {
        std::size_t close = text.find(']', start);
        if (close != std::string_view::npos) {
            info.kind = LineInfo::Kind::Section;
            info.name = trim(text.substr(start + 1, close - start - 1));
        }
        return info;
    }
    // The first '=' splits key from value, so "a=b=c" gives key "a" and value "b=c".
    std::size_t equals = text.find('=', start);
    if (equals == std::string_view::npos)
        return info;
    info.kind = LineInfo::Kind::Entry;
    info.name = trim(text.substr(start, equals - start));
    // valueOffset counts from the line start, indentation included, so set() can splice a new
    // value in after "key = " and keep the spacing.
    info.valueOffset = equals + 1;
    while (info.valueOffset < text.size() && isBlank(text[info.valueOffset]))
        ++info.valueOffset;
    info.value = trim(text.substr(equals + 1));
    return info;
}

std::string storedForm(std::string_view value)
{
    // Quotes are added when reading back would drop blanks or strip a pair: "'a'" is stored as
    // "\"'a'\"", which find() turns back into "'a'".
    bool quote
        = !value.empty() && (isBlank(value.front()) || isBlank(value.back()) || enclosedInQuotes(value));
    std::string stored;
    if (quote)
        stored += '"';
    stored.append(value);
    if (quote)
        stored += '"';
    return stored;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool hasBlankEnds(std::string_view text)
{
    return !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
}

} // namespace

IniDocument::IniDocument(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Each piece ends just after its '\n', and a last line without one is kept as it is; empty
        // text gives no lines.
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines_.emplace_back(text.substr(start, end - start));
        start = end;
    }
    // Only the first line's ending sets newline_; with no '\n' at all the default "\r\n" stays.
    std::size_t firstBreak = text.find('\n');
    if (firstBreak != std::string_view::npos)
        newline_ = firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n" : "\n";
}

std::optional<std::string> IniDocument::find(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        LineInfo info = classify(lines_[i], i == 0);
        if (info.kind == LineInfo::Kind::Section) {
            // Any header after the matching section ends the search, so a repeat of the same
            // section further down is never searched, and neither are entries above the first
            // header.
            if (inSection)
                break;
            inSection = sameName(info.name, section);
        } else if (info.kind == LineInfo::Kind::Entry && inSection && sameName(info.name, key)) {
            std::string_view value = info.value;
            // One pair of matching quotes is removed; quotes inside the value stay.
            if (enclosedInQuotes(value))
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
    }
    return std::nullopt;
}

bool IniDocument::canStore(std::string_view section, std::string_view key, std::string_view value)
{
    bool sectionOk
        = section.find(']') == std::string_view::npos && !hasLineBreak(section) && !hasBlankEnds(section);
    bool keyOk = !key.empty() && key.find('=') == std::string_view::npos && !hasLineBreak(key)
        && !hasBlankEnds(key) && key.front() != '[' && key.front() != ';';
    return sectionOk && keyOk && !hasLineBreak(value);
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value)
{
    // The check comes before any change, so a refused call leaves the lines untouched.
    if (!canStore(section, key, value))
        return false;
    std::string entryText(key);
    entryText.append("=").append(storedForm(value));

    // The line after which a new key of the section goes: its last entry, or
    // its header when it has none.
    std::optional<std::size_t> insertAfter;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        LineInfo info = classify(lines_[i], i == 0);
        if (info.kind == LineInfo::Kind::Section) {
            // A header after the matching one ends the scan, and insertAfter then points at that
            // section's last entry.
            if (insertAfter)
                break;
            if (sameName(info.name, section))
                insertAfter = i;
        } else if (info.kind == LineInfo::Kind::Entry && insertAfter) {
            if (sameName(info.name, key)) {
                std::string& line = lines_[i];
                // The ending is what content() removed, so the line keeps its own "\n" or "\r\n".
                std::string ending(line.substr(content(line).size()));
                // Only the value part is replaced: "  Key = old\r\n" becomes "  Key = new\r\n",
                // with the stored key spelling kept.
                line = line.substr(0, info.valueOffset) + storedForm(value) + ending;
                return true;
            }
            // Blank lines and comments after the section's last entry stay below the new entry.
            insertAfter = i;
        }
    }

    // Gives the line before an insertion an ending so the new line does not join it; a trailing
    // lone '\r' becomes "\r\n", and a line with no ending gets newline_.
    auto endLine = [this](std::size_t index) {
        std::string& line = lines_[index];
        if (!line.empty() && line.back() == '\r')
            line += '\n';
        else if (line.empty() || line.back() != '\n')
            line += newline_;
    };
    if (insertAfter) {
        endLine(*insertAfter);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAfter + 1), entryText + newline_);
        return true;
    }
    // A missing section goes at the very end, after the last line has been given an ending.
    if (!lines_.empty())
        endLine(lines_.size() - 1);
    std::string header = "[";
    header.append(section).append("]").append(newline_);
    lines_.push_back(std::move(header));
    lines_.push_back(entryText + newline_);
    return true;
}

std::string IniDocument::text() const
{
    std::string result;
    for (const std::string& line : lines_)
        result += line;
    return result;
}
