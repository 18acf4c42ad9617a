/*
 * Keeps a node's symbol and background marks as tag values in pairs, a head then a comma-separated
 * point list, and converts colours and points to and from text. addMark and hasMark reach the
 * values through bindTags and search only the odd positions, where the lists are; findPoint and
 * removePointAt edit one list in place.
 */
#include "record/MarkTags.h"

#include "record/TagTable.h"

#include <vector>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Position of the point in a comma-separated list, or npos.
std::size_t findPoint(std::string_view list, std::string_view point)
{
    std::size_t start = 0;
    // Allowing start to equal the size still compares the empty item after a trailing comma, or an
    // empty list.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::size_t end = comma == std::string_view::npos ? list.size() : comma;
        if (list.substr(start, end - start) == point)
            return start;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return std::string_view::npos;
}

void removePointAt(std::string& list, std::size_t start, std::size_t length)
{
    // In "AA,BB,CC", removing BB (start 3, length 2) erases "BB," and leaves "AA,CC"; removing CC
    // erases ",CC"; a sole point leaves "".
    std::size_t end = start + length;
    if (end < list.size())
        list.erase(start, length + 1); // the point and the comma after it
    else if (start > 0)
        list.erase(start - 1, length + 1); // the last point and the comma before it
    else
        list.erase(start, length);
}

} // namespace

std::string colourText(MarkColour colour)
{
    std::string text = "0x";
    // Red is the low byte, so markColour(0xC0, 0x80, 0) prints as "0xc08000".
    for (int shift : {0, 8, 16}) {
        unsigned component = (colour >> shift) & 0xFF;
        text += kHexDigits[component >> 4];
        text += kHexDigits[component & 0xF];
    }
    return text;
}

std::optional<MarkColour> parseColourText(std::string_view text)
{
    if (text.size() != 8 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        int high = hexValue(text[2 + 2 * i]);
        int low = hexValue(text[3 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        parts[i] = high * 16 + low;
    }
    return markColour(parts[0], parts[1], parts[2]);
}

void addMark(BaseNode* node, std::string_view id, std::string_view head, std::string_view point)
{
    TagTable& tags = bindTags(node);
    std::vector<std::string>* values = tags.values(id);
    if (values) {
        // A point found in any list is removed whatever that list's head is, which makes addMark a
        // toggle.
        for (std::size_t i = 1; i < values->size(); i += 2) {
            std::string& list = (*values)[i];
            std::size_t at = findPoint(list, point);
            if (at != std::string_view::npos) {
                removePointAt(list, at, point.size());
                return;
            }
        }
        // The point is absent, so it joins the first pair with this head; a list emptied earlier
        // gets no leading comma.
        for (std::size_t i = 0; i + 1 < values->size(); i += 2) {
            if ((*values)[i] == head) {
                std::string& list = (*values)[i + 1];
                if (!list.empty())
                    list += ',';
                list += point;
                return;
            }
        }
    }
    // No pair with this head yet, so head and point are added as two values, keeping the values
    // paired.
    tags.add(id, std::string(head));
    tags.add(id, std::string(point));
}

bool hasMark(BaseNode* node, std::string_view id, std::string_view point)
{
    const auto* values = bindTags(node).peek(id);
    if (!values)
        return false;
    for (std::size_t i = 1; i < values->size(); i += 2)
        if (findPoint((*values)[i], point) != std::string_view::npos)
            return true;
    return false;
}

std::string markPoint(int x, int y)
{
    return {static_cast<char>('A' + x), static_cast<char>('A' + y)};
}

std::optional<SgfPoint> parseMarkPoint(std::string_view text)
{
    if (text.size() != 2)
        return std::nullopt;
    // Unsigned bytes, so any character below 'A' gives a negative value and is refused; "DE" gives
    // (3, 4).
    const int x = static_cast<unsigned char>(text[0]) - 'A';
    const int y = static_cast<unsigned char>(text[1]) - 'A';
    if (x < 0 || y < 0)
        return std::nullopt;
    return SgfPoint {x, y};
}

std::string markupLetter(std::string_view id, CodePage codePage)
{
    // Full-width X (MA), V (TR) and O (CR).
    const int index = id == "MA" ? 0 : id == "TR" ? 1 : 2;
    switch (codePage) {
    case CodePage::Big5:
        return std::string(index == 0 ? "\xA2\xE6" : index == 1 ? "\xA2\xE4" : "\xA2\xDD");
    case CodePage::Gbk:
    case CodePage::EucKr:
        return std::string(index == 0 ? "\xA3\xD8" : index == 1 ? "\xA3\xD6" : "\xA3\xCF");
    case CodePage::ShiftJis:
        return std::string(index == 0 ? "\x82\x77" : index == 1 ? "\x82\x75" : "\x82\x6E");
    case CodePage::SingleByte:
        // No full-width letters here: the plain ones.
        return std::string(index == 0 ? "X" : index == 1 ? "V" : "O");
    case CodePage::Utf8:
        break;
    }
    return std::string(index == 0 ? "\xEF\xBC\xB8" : index == 1 ? "\xEF\xBC\xB6" : "\xEF\xBC\xAF");
}

std::optional<std::string> markupPropertyOfHead(std::string_view head, CodePage codePage)
{
    // A head matches only when written in the same code page with exactly kMarkupColour as its
    // colour text.
    for (const char* id : {"MA", "TR", "CR"})
        if (head == markupLetter(id, codePage) + "," + kMarkupColour)
            return std::string(id);
    return std::nullopt;
}
