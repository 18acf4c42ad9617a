/*
 * Parses one document into a tree of BrokerElement and prints such a tree back as indented text.
 * Parser holds a view of the input and a single forward-moving cursor. Each rule method advances
 * the cursor on success and returns false at the first malformed construct. document() accepts the
 * input only when the cursor ends exactly at its end. Attributes are checked and then discarded,
 * while character data and decoded references build up in the element's text and child elements
 * are appended in document order. print recurses over the tree and escapes text through
 * appendEscaped.
 */
#include "broker-codec/BrokerXml.h"

#include <cstdint>

namespace broker {

namespace {

// The root is parsed at depth 1, so element() rejects a 33rd level before consuming anything; this
// also bounds the parser's recursion.
constexpr int kMaxDepth = 32;

// Only ASCII letters, '_' and ':' can start a name, so a name starting with a byte of 0x80 or
// above is rejected; "a:b" reads as one name.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Writes a code point as 1 to 4 UTF-8 bytes, e.g. 0xE9 gives 0xC3 0xA9; characterReference() has
// already excluded surrogates and values above 0x10FFFF.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view in)
        : in_(in)
    {
    }

    // The trailing misc() stops at any other '<', so a second root element or stray text leaves
    // pos_ short of the end and fails.
    bool document(BrokerElement& root)
    {
        if (!misc() || !element(root, 1) || !misc())
            return false;
        return pos_ == in_.size();
    }

private:
    // substr clamps at the end of the input, so near the end a shorter piece is compared and the
    // result is false, not an out-of-range read.
    bool startsWith(std::string_view text) const { return in_.substr(pos_, text.size()) == text; }

    // Moves pos_ just past the first terminator found at or after pos_; when there is none, pos_
    // is left unchanged and the caller fails.
    bool skipPast(std::string_view terminator)
    {
        std::size_t found = in_.find(terminator, pos_);
        if (found == std::string_view::npos)
            return false;
        pos_ = found + terminator.size();
        return true;
    }

    void skipSpace()
    {
        while (pos_ < in_.size() && isSpace(in_[pos_]))
            ++pos_;
    }

    // White space, comments and processing instructions outside the root.
    bool misc()
    {
        // Prolog items may repeat in any order, so this loops; it returns true at anything else,
        // including end of input, and "<!DOCTYPE" then fails in name().
        while (true) {
            skipSpace();
            if (startsWith("<?")) {
                if (!skipPast("?>"))
                    return false;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else {
                return true;
            }
        }
    }

    // Fails without moving pos_ when no name starts here; otherwise out holds the name and pos_ is
    // just after it.
    bool name(std::string& out)
    {
        std::size_t start = pos_;
        if (pos_ >= in_.size() || !isNameStart(in_[pos_]))
            return false;
        while (pos_ < in_.size() && isNameChar(in_[pos_]))
            ++pos_;
        out.assign(in_.substr(start, pos_ - start));
        return true;
    }

    // Consumes name="value" pairs and leaves pos_ on '>' or '/' for element() to check; "<a/ >" is
    // therefore rejected there.
    bool attributes()
    {
        while (true) {
            std::size_t before = pos_;
            skipSpace();
            if (pos_ >= in_.size())
                return false;
            if (in_[pos_] == '>' || in_[pos_] == '/')
                return true;
            std::string ignored;
            // pos_ == before means no white space followed the previous name or value, so `<a
            // b="1"c="2">` is rejected.
            if (pos_ == before || !name(ignored))
                return false;
            skipSpace();
            if (pos_ >= in_.size() || in_[pos_] != '=')
                return false;
            ++pos_;
            skipSpace();
            if (pos_ >= in_.size() || (in_[pos_] != '"' && in_[pos_] != '\''))
                return false;
            char quote = in_[pos_++];
            std::size_t end = in_.find(quote, pos_);
            // A value ends at the next matching quote and may not contain '<'; references inside
            // values are neither decoded nor checked.
            if (end == std::string_view::npos
                || in_.substr(pos_, end - pos_).find('<') != std::string_view::npos)
                return false;
            pos_ = end + 1;
        }
    }

    // pos_ is on '&', and body is everything up to the next ';': "&amp;" gives body "amp", and
    // "&#65;" goes to characterReference("65"), which appends 'A'.
    bool reference(std::string& out)
    {
        std::size_t end = in_.find(';', pos_);
        if (end == std::string_view::npos)
            return false;
        std::string_view body = in_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (body == "amp")
            out += '&';
        else if (body == "lt")
            out += '<';
        else if (body == "gt")
            out += '>';
        else if (body == "quot")
            out += '"';
        else if (body == "apos")
            out += '\'';
        else if (body.size() >= 2 && body[0] == '#')
            return characterReference(body.substr(1), out);
        else
            return false;
        return true;
    }

    // Only a lowercase 'x' selects hex; at most 8 digits keeps even "xFFFFFFFF" or "99999999"
    // within uint32 before the range check. "x1F600" yields 0x1F600, which is written as four
    // bytes.
    static bool characterReference(std::string_view digits, std::string& out)
    {
        int base = 10;
        if (!digits.empty() && digits[0] == 'x') {
            base = 16;
            digits.remove_prefix(1);
        }
        if (digits.empty() || digits.size() > 8)
            return false;
        std::uint32_t code = 0;
        for (char c : digits) {
            int digit = c >= '0' && c <= '9'         ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        }
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        appendUtf8(out, code);
        return true;
    }

    bool element(BrokerElement& out, int depth)
    {
        // The depth check comes first, so a too-deep element fails before its '<' is consumed.
        if (depth > kMaxDepth || !startsWith("<"))
            return false;
        ++pos_;
        if (!name(out.name) || !attributes())
            return false;
        if (startsWith("/>")) {
            pos_ += 2;
            return true;
        }
        if (!startsWith(">"))
            return false;
        ++pos_;
        while (pos_ < in_.size()) {
            char c = in_[pos_];
            if (startsWith("</")) {
                pos_ += 2;
                std::string closing;
                // The closing name must equal the opening one exactly; white space is allowed only
                // between it and '>'.
                if (!name(closing) || closing != out.name)
                    return false;
                skipSpace();
                if (!startsWith(">"))
                    return false;
                ++pos_;
                return true;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else if (startsWith("<![CDATA[")) {
                // start skips the 9 characters of "<![CDATA["; after skipPast pos_ is past "]]>",
                // so pos_ - 3 ends the content. "<![CDATA[a&b]]>" appends "a&b" undecoded.
                std::size_t start = pos_ + 9;
                if (!skipPast("]]>"))
                    return false;
                out.text.append(in_.substr(start, pos_ - 3 - start));
            } else if (startsWith("<?")) {
                if (!skipPast("?>"))
                    return false;
            } else if (c == '<') {
                // The recursive call changes only the new child's own children, so the reference
                // from back() stays valid while it runs.
                out.children.emplace_back();
                if (!element(out.children.back(), depth + 1))
                    return false;
            } else if (c == '&') {
                if (!reference(out.text))
                    return false;
            } else if (c == '\r') {
                // Line ends are normalised as XML requires: CR LF and a lone
                // CR become LF. Senders keep a CR with a character reference.
                out.text += '\n';
                pos_ += startsWith("\r\n") ? 2 : 1;
            } else {
                // Text on both sides of children joins into one string: "<a>x<b/>y</a>" gives a
                // the text "xy". Other bytes, including '>' and non-ASCII, are copied as they are.
                out.text += c;
                ++pos_;
            }
        }
        // The input ran out before this element's closing tag.
        return false;
    }

    // A view only: the caller's buffer must outlive the Parser, which parseBrokerXml guarantees by
    // using it within one call.
    std::string_view in_;
    std::size_t pos_ = 0;
};

// Escapes the five markup characters and writes bytes below 0x20 as two-digit hex references, e.g.
// '\n' becomes "&#x0A;". Bytes from 0x80 up pass unchanged.
void appendEscaped(std::string& out, const std::string& text)
{
    // A text made only of spaces has every space written as "&#x20;"; the parser decodes each back
    // to ' ', so "  " round-trips.
    bool spacesOnly = !text.empty() && text.find_first_not_of(' ') == std::string::npos;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\'') {
            out += "&apos;";
        } else if (byte < 0x20 || spacesOnly) {
            static const char* const digits = "0123456789ABCDEF";
            out += "&#x";
            out += digits[byte / 16];
            out += digits[byte % 16];
            out += ';';
        } else {
            out += c;
        }
    }
}

// A leaf with text goes on one line, and an element with children loses its text. A root A with a
// child B holding "1" prints "<A>\n    <B>1</B>\n</A>\n". Names are written unescaped.
void print(std::string& out, const BrokerElement& element, std::size_t depth)
{
    std::string indent(depth * 4, ' ');
    out += indent + "<" + element.name;
    if (element.children.empty()) {
        if (element.text.empty()) {
            out += " />\n";
            return;
        }
        out += ">";
        appendEscaped(out, element.text);
    } else {
        out += ">\n";
        for (const BrokerElement& child : element.children)
            print(out, child, depth + 1);
        out += indent;
    }
    out += "</" + element.name + ">\n";
}

} // namespace

// Linear search, first match wins; the pointer refers into children and becomes invalid once that
// vector reallocates, e.g. after add().
const BrokerElement* BrokerElement::child(std::string_view childName) const
{
    for (const BrokerElement& element : children) {
        if (element.name == childName)
            return &element;
    }
    return nullptr;
}

// The returned reference becomes invalid after a later add() on the same parent.
BrokerElement& BrokerElement::add(std::string childName, std::string childText)
{
    children.push_back(BrokerElement {std::move(childName), std::move(childText), {}});
    return children.back();
}

std::optional<BrokerElement> parseBrokerXml(std::string_view document)
{
    BrokerElement root;
    Parser parser(document);
    // A tree left partly filled by a failed parse is discarded here.
    if (!parser.document(root))
        return std::nullopt;
    return root;
}

std::string printBrokerXml(const BrokerElement& root)
{
    std::string out;
    print(out, root, 0);
    return out;
}

} // namespace broker
