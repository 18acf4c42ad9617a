#include "base/SgfEscape.h"

void appendEscapedSgfValue(std::string& out, std::string_view value, CodePage codePage)
{
    out.reserve(out.size() + value.size());
    std::size_t pos = 0;
    while (pos < value.size()) {
        if (multiByteLength(codePage, value, pos) == 2) {
            out.append(value.substr(pos, 2));
            pos += 2;
            continue;
        }
        char c = value[pos++];
        const bool loneHighByte = static_cast<unsigned char>(c) >= 0x81 && hasDoubleByteRule(codePage);
        if (c == '\\' || c == ']' || loneHighByte)
            out += '\\';
        out += c;
    }
}

std::string escapeSgfValue(std::string_view value, CodePage codePage)
{
    std::string out;
    appendEscapedSgfValue(out, value, codePage);
    return out;
}
