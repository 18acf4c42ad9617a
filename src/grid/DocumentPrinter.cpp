/*
 * Prints an element tree in the broker's fixed layout by a recursive walk that appends to one
 * string. It escapes text so that the text survives a parse byte for byte. Elements and text nodes
 * are printed; any other kind of node is skipped.
 */
#include "grid/DocumentPrinter.h"

#include <tinyxml2.h>

namespace tarn::common {

namespace {

void indent(std::string& out, int depth)
{
    // Depth 2 gives eight spaces.
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void appendCharacterReference(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "&#x";
    out += kHex[byte >> 4];
    // Byte 0x0D gives "&#x0D;": the high nibble first, then the low one.
    out += kHex[byte & 0xF];
    out += ';';
}

void printElement(std::string& out, const tinyxml2::XMLElement& element, int depth)
{
    indent(out, depth);
    const tinyxml2::XMLNode* first = element.FirstChild();
    if (!first) {
        out += '<';
        out += element.Name();
        out += " />\n";
        return;
    }
    out += '<';
    out += element.Name();
    out += '>';
    // A lone text child stays on the element's line, as "<CID>7</CID>"; any other mix puts each
    // child on its own line one level deeper.
    if (first == element.LastChild() && first->ToText()) {
        appendEscapedText(out, first->Value());
    } else {
        out += '\n';
        for (const tinyxml2::XMLNode* child = first; child; child = child->NextSibling()) {
            if (const tinyxml2::XMLElement* childElement = child->ToElement()) {
                printElement(out, *childElement, depth + 1);
            } else if (child->ToText()) {
                indent(out, depth + 1);
                appendEscapedText(out, child->Value());
                out += '\n';
            }
        }
        indent(out, depth);
    }
    out += "</";
    out += element.Name();
    out += ">\n";
}

} // namespace

void appendEscapedText(std::string& out, std::string_view text)
{
    // Only a non-empty all-space text takes this path: "  " becomes "&#x20;&#x20;". An empty text
    // prints nothing.
    if (!text.empty() && text.find_first_not_of(' ') == std::string_view::npos) {
        for (std::size_t i = 0; i < text.size(); ++i)
            appendCharacterReference(out, ' ');
        return;
    }
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // The cast keeps bytes from 0x80 up out of this branch, so UTF-8 sequences pass
            // unchanged.
            if (static_cast<unsigned char>(c) < 0x20)
                appendCharacterReference(out, static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
}

std::string printDocument(const tinyxml2::XMLElement& root)
{
    std::string out;
    printElement(out, root, 0);
    return out;
}

} // namespace tarn::common
