/*
 * Parses .sub(START,LENGTH) into two unsigned offsets and cuts a byte range from a text, or from
 * each element of a list while keeping the list's length.
 */
#include "document/expression/OperationalFunctionSub.h"

#include "base/Numbers.h"
#include "document/expression/ExpressionText.h"
#include "document/KeywordSearch.h"

OperationalFunctionSub::OperationalFunctionSub(std::string_view term)
    : OperationalFunction("Sub Format: .sub(START,LENGTH)")
{
    const auto argument = callArgument(term, ".sub");
    const auto comma = argument ? argument->find(',') : std::string_view::npos;
    // Without a call argument or a comma, the term keeps its format message.
    if (comma == std::string_view::npos) {
        invalidate();
        return;
    }
    const std::string_view start = trimBlanks(argument->substr(0, comma));
    const std::string_view length = trimBlanks(argument->substr(comma + 1));
    const auto startValue = isDigits(start) ? parseUnsigned(start) : std::nullopt;
    const auto lengthValue = isDigits(length) ? parseUnsigned(length) : std::nullopt;
    // START may be 0; only a LENGTH of 0 is rejected.
    if (!startValue || !lengthValue) {
        invalidate("Sub Format: .sub(START,LENGTH); START and LENGTH should be positive integer!");
    } else if (*lengthValue == 0) {
        invalidate("Sub Format: .sub(START,LENGTH); LENGTH should > 0!");
    } else {
        start_ = static_cast<std::size_t>(*startValue);
        length_ = static_cast<std::size_t>(*lengthValue);
    }
}

std::string OperationalFunctionSub::cut(const std::string& text) const
{
    // substr clamps the length, so abcdef.sub(2,10) gives cdef. A START equal to the size gives
    // the empty text.
    return start_ < text.size() ? text.substr(start_, length_) : std::string();
}

OperationalResult OperationalFunctionSub::apply(const OperationalResult& input) const
{
    if (const auto* text = asString(input))
        return OperationalStringResult {cut(text->value)};
    if (const auto* list = asStringVector(input)) {
        OperationalStringVectorResult result;
        result.values.reserve(list->values.size());
        // Each element is cut on its own, so an element shorter than START becomes empty but stays
        // in the list.
        for (const std::string& value : list->values)
            result.values.push_back(cut(value));
        return result;
    }
    return {};
}
