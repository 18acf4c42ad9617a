/*
 * Escapes an SGF property value into out. Without a double-byte rule, it finds runs free of "\"
 * and "]" and appends each run whole. With a double-byte rule, it steps character by character. It
 * copies two-byte characters unchanged and puts a backslash before "\", "]" and any lone byte of
 * 0x81 or more.
 */
#include "base/SgfEscape.h"

void appendEscapedSgfValue(std::string& out, std::string_view value, CodePage codePage)
{
    out.reserve(out.size() + value.size());
    if (!hasDoubleByteRule(codePage)) {
        // Without byte pairs only "\\" and "]" need a look: the bytes between
        // them go in as runs (values written by the thousand in large trees).
        std::size_t pos = 0;
        while (pos < value.size()) {
            std::size_t end = pos;
            while (end < value.size() && value[end] != '\\' && value[end] != ']')
                ++end;
            out.append(value, pos, end - pos);
            if (end == value.size())
                break;
            out += '\\';
            out += value[end];
            pos = end + 1;
        }
        return;
    }
    std::size_t pos = 0;
    while (pos < value.size()) {
        // Copied whole even when its second byte is "\" or "]", so no escape splits the pair.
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
