#pragma once

#include <string>
#include <string_view>

// The text with every "\n" turned into "\r\n", the line ending of new files.
inline std::string crlf(std::string_view text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}
