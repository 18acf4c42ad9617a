#pragma once

#include "base/CodePage.h"
#include "record/Node.h"
#include "record/SgfPoint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Marks live in a node's tags SYM (symbol marks) and BG (background marks).
// Values come in pairs: a head, then a comma-separated list of two-letter
// points ("A" + x, "A" + y). A SYM head is the mark text, ",", the colour
// text; a BG head is the colour text.

// A colour with red in the low byte: 0x00BBGGRR.
using MarkColour = std::uint32_t;

constexpr MarkColour markColour(int red, int green, int blue)
{
    return static_cast<MarkColour>(red) | (static_cast<MarkColour>(green) << 8)
        | (static_cast<MarkColour>(blue) << 16);
}

// "0x" and two lower-case hex digits each for red, green and blue.
std::string colourText(MarkColour colour);
// Reads "0xRRGGBB" (digits in either case); nothing for any other form.
std::optional<MarkColour> parseColourText(std::string_view text);

// Toggles a mark: a point that is in any point list of the tag is removed
// from it (whatever its head); otherwise the point joins the pair whose head
// equals head, or a new pair (head, point) is appended.
void addMark(BaseNode* node, std::string_view id, std::string_view head, std::string_view point);
bool hasMark(BaseNode* node, std::string_view id, std::string_view point);

// The two-letter text of a board point.
std::string markPoint(int x, int y);
// A point of a SYM or BG point list: exactly two characters, "A" + x and
// "A" + y; nothing for any other text.
std::optional<SgfPoint> parseMarkPoint(std::string_view text);

// The standard marks MA, TR and CR show as a full-width letter X, V and O in
// this colour, in the record's code page.
constexpr const char* kMarkupColour = "0x0080c0";
std::string markupLetter(std::string_view id, CodePage codePage);
// "MA", "TR" or "CR" when a SYM head is the one that property shows as
// (older files of this editor stored those marks that way); else nothing.
std::optional<std::string> markupPropertyOfHead(std::string_view head, CodePage codePage);
