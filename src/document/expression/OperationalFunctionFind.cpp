/*
 * Parses .find("STRING") into a matcher built once for the record's code page. It reports whether
 * a text, or any list element, contains STRING.
 */
#include "document/expression/OperationalFunctionFind.h"

#include "document/expression/ExpressionText.h"
#include "document/KeywordSearch.h"

#include <algorithm>

OperationalFunctionFind::OperationalFunctionFind(std::string_view term, CodePage codePage)
    : OperationalFunction("Find Format: .find(\"STRING\")")
{
    const auto argument = callArgument(term, ".find");
    const auto text = argument ? unquote(trimBlanks(*argument), codePage) : std::nullopt;
    if (!text)
        invalidate();
    else if (text->empty())
        invalidate("Find Format: .find(\"STRING\"); STRING can't be empty!");
    else
        text_.emplace(*text, codePage, false);
}

OperationalResult OperationalFunctionFind::apply(const OperationalResult& input) const
{
    // A malformed term has no matcher, so every input gives no value.
    if (!text_)
        return {};
    if (const auto* text = asString(input))
        return OperationalBooleanResult {text_->occursIn(text->value)};
    // For a list, any_of stops at the first element that contains STRING; an empty list gives
    // false.
    if (const auto* list = asStringVector(input))
        return OperationalBooleanResult {std::any_of(list->values.begin(), list->values.end(),
            [this](const std::string& value) { return text_->occursIn(value); })};
    return {};
}
