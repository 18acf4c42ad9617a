/*
 * Helpers for reading the terms of an expression, each working on the raw bytes of the term:
 * recognising digits and quoted texts, removing quotes and escapes, and taking out the argument of
 * a method call.
 */
#include "document/expression/ExpressionText.h"

#include "document/KeywordSearch.h"

bool isDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isQuoted(std::string_view text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::optional<std::string> unquote(std::string_view text, CodePage codePage)
{
    if (!isQuoted(text))
        return std::nullopt;
    const std::string_view inside = text.substr(1, text.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inside.size();) {
        // The backslash itself is dropped and the character after it is copied whole: inside a\"b
        // yields a"b. A backslash that is the last byte is copied as is.
        if (inside[i] == '\\' && i + 1 < inside.size())
            ++i;
        const std::size_t length = multiByteLength(codePage, inside, i);
        out.append(inside.substr(i, length));
        i += length;
    }
    return out;
}

std::optional<std::string_view> callArgument(std::string_view term, std::string_view method)
{
    if (term.substr(0, method.size()) != method)
        return std::nullopt;
    // After trimming blanks, ".eq (\"x\")" gives the argument "x" with its quotes, since only the
    // outer parentheses are removed.
    std::string_view rest = trimBlanks(term.substr(method.size()));
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')')
        return std::nullopt;
    return rest.substr(1, rest.size() - 2);
}
