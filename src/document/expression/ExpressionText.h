#pragma once

#include "base/CodePage.h"

#include <optional>
#include <string>
#include <string_view>

// Pieces of the terms of a logic expression.

// A non-empty run of the digits 0-9.
bool isDigits(std::string_view text);
// A quoted text: at least two bytes, a double quote at each end.
bool isQuoted(std::string_view text);
// The bytes between the quotes of a quoted text, each backslash making the
// character after it literal (a double-byte character is taken whole);
// nothing when text is not a quoted text.
std::optional<std::string> unquote(std::string_view text, CodePage codePage);
// The bytes between the parentheses of a method call term such as
// .eq("x"): the term must be the method name, optional blanks, "(", the
// argument and a final ")". Nothing otherwise.
std::optional<std::string_view> callArgument(std::string_view term, std::string_view method);
