#pragma once

#include "base/CodePage.h"

#include <string>
#include <string_view>

// Escapes a property value for SGF text: a backslash goes before each
// backslash and "]". ":" is left alone: in composed values (LB[cc:text],
// AB[aa:cc]) it is the separator, which other readers must see as such.
// The two bytes of a double-byte character of the code page are copied as
// they are, so that a trail byte equal to "\" or "]" reads back unchanged
// under the same code page; a byte of that range that starts no character
// gets a backslash, so that it cannot pair with the byte written after it.
void appendEscapedSgfValue(std::string& out, std::string_view value, CodePage codePage);

std::string escapeSgfValue(std::string_view value, CodePage codePage);
