#pragma once

#include "base/CodePage.h"

#include <string>
#include <string_view>

// Escapes a property value for SGF text: every backslash is doubled, and a
// backslash goes before each "]" and ":". The two bytes of a double-byte
// character of the code page are copied as they are, so that a trail byte
// equal to "\" or "]" reads back unchanged under the same code page.
void appendEscapedSgfValue(std::string& out, std::string_view value, CodePage codePage);

std::string escapeSgfValue(std::string_view value, CodePage codePage);
