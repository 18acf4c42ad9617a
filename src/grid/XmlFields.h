#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// Element helpers shared by the message classes. Values are bytes, passed
// through without any character-set conversion.
namespace tarn::common {

// Appends <name>text</name>; an empty text gives an element without
// children, which the reader then treats as missing.
void appendText(tinyxml2::XMLElement& parent, const char* name, std::string_view text);
void appendInt(tinyxml2::XMLElement& parent, const char* name, std::int64_t value);
// An element without content, used as a flag.
void appendFlag(tinyxml2::XMLElement& parent, const char* name);
// The ids as decimal numbers joined by single spaces.
std::string joinIds(const std::vector<std::int32_t>& ids);

// Lookups take the first child element with that name; duplicates,
// attributes and other elements are ignored.

// The element's text, or null when the element is missing or has no text.
const char* childText(const tinyxml2::XMLElement& parent, const char* name);
// A required string: false when the element is missing or empty.
bool readText(const tinyxml2::XMLElement& parent, const char* name, std::string& value);
// A required integer, converted as atoi() does (garbage reads as 0).
bool readInt(const tinyxml2::XMLElement& parent, const char* name, std::int32_t& value);

// atoi()-style: leading white space, an optional sign, the digits up to the
// first other character; 0 without digits; saturates at the int32 range.
std::int32_t toInt32(std::string_view text);

// Logs "<className> failed." at level 0 with tag "command"; returns -1, the
// result of a failed read.
int failRead(const char* className);

} // namespace tarn::common
