#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace broker {

// A parsed element: its name, the character data directly inside it (entity
// and character references decoded) and its child elements. Attributes,
// comments and processing instructions are dropped.
struct BrokerElement {
    std::string name;
    std::string text;
    std::vector<BrokerElement> children;

    // The first child with that name, or null.
    const BrokerElement* child(std::string_view childName) const;
    BrokerElement& add(std::string childName, std::string childText = {});
};

// Reads one document: an optional prolog of white space, processing
// instructions and comments, one root element, and only white space,
// comments or processing instructions after it. Nothing for anything else,
// including a DOCTYPE and elements nested deeper than 32 levels.
std::optional<BrokerElement> parseBrokerXml(std::string_view document);

// The document in the protocol's printed form: four spaces of indentation per
// level, one element per line ending in "\n", "<NAME />" for an element
// without text or children, text escaped with the five predefined entities
// and character references for bytes below 0x20 (and for a text of spaces
// only). The text of an element with children is not printed.
std::string printBrokerXml(const BrokerElement& root);

} // namespace broker
