/*
 * Parses [INDEX] into an unsigned position and picks that element from a list result. For example,
 * [1] on the list a, b gives b, and [5] gives the empty text.
 */
#include "document/expression/OperationalFunctionGetIndex.h"

#include "base/Numbers.h"
#include "document/expression/ExpressionText.h"
#include "document/KeywordSearch.h"

OperationalFunctionGetIndex::OperationalFunctionGetIndex(std::string_view term)
    : OperationalFunction("GetIndex Format: [INDEX]")
{
    const bool bracketed = term.size() >= 2 && term.front() == '[' && term.back() == ']';
    const std::string_view index
        = bracketed ? trimBlanks(term.substr(1, term.size() - 2)) : std::string_view();
    // Only text that isDigits accepts is parsed. Otherwise value stays empty and the term gets the
    // integer message; blanks inside the brackets are trimmed first.
    const auto value = isDigits(index) ? parseUnsigned(index) : std::nullopt;
    if (!bracketed)
        invalidate();
    else if (index.empty())
        invalidate("GetIndex Format: [INDEX]; INDEX can't be empty!");
    else if (!value)
        invalidate("GetIndex Format: [INDEX]; INDEX should be positive integer!");
    else
        index_ = static_cast<std::size_t>(*value);
}

OperationalResult OperationalFunctionGetIndex::apply(const OperationalResult& input) const
{
    const auto* list = asStringVector(input);
    // A single text is not a list and gives no value.
    if (!list)
        return {};
    return OperationalStringResult {index_ < list->values.size() ? list->values[index_] : std::string()};
}
