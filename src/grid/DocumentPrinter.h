#pragma once

#include <string>
#include <string_view>

namespace tinyxml2 {
class XMLElement;
}

namespace tarn::common {

// Prints root as the only content of a document, in the form the broker
// protocol fixes:
//   - no XML declaration; four spaces of indentation per level;
//   - every element on its own line ended by "\n"; an element whose only
//     child is text on one line; an element without children as "<NAME />";
//   - text escaped by appendEscapedText.
// Only elements and text are printed (the protocol uses no attributes).
std::string printDocument(const tinyxml2::XMLElement& root);

// The five predefined entities, and every byte below 0x20 as a hexadecimal
// character reference ("&#x0D;"), so line ends and tabs keep their exact
// bytes through any conforming parser. A text made only of spaces is written
// as character references too, since parsers drop white-space-only text.
void appendEscapedText(std::string& out, std::string_view text);

} // namespace tarn::common
