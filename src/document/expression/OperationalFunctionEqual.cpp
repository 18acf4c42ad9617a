/*
 * Parses .eq("STRING") into the unquoted STRING and compares a text, or each list element, with it
 * byte for byte.
 */
#include "document/expression/OperationalFunctionEqual.h"

#include "document/expression/ExpressionText.h"
#include "document/KeywordSearch.h"

#include <algorithm>

OperationalFunctionEqual::OperationalFunctionEqual(std::string_view term, CodePage codePage)
    : OperationalFunction("Equal Format: .eq(\"STRING\")")
{
    const auto argument = callArgument(term, ".eq");
    // A missing or unquoted argument leaves text empty, so the term keeps its format message.
    auto text = argument ? unquote(trimBlanks(*argument), codePage) : std::nullopt;
    if (!text)
        invalidate();
    else if (text->empty())
        invalidate("Equal Format: .eq(\"STRING\"); STRING can't be empty!");
    else
        text_ = std::move(*text);
}

OperationalResult OperationalFunctionEqual::apply(const OperationalResult& input) const
{
    if (const auto* text = asString(input))
        return OperationalBooleanResult {text->value == text_};
    // A list matches when any element equals STRING, and an empty list gives false. Any other
    // input gives no value.
    if (const auto* list = asStringVector(input))
        return OperationalBooleanResult {
            std::find(list->values.begin(), list->values.end(), text_) != list->values.end()};
    return {};
}
