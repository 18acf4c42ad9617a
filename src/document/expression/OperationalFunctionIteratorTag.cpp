/*
 * Compiles NAME.it(NUMBER) into an integer comparison on the value that the Tag and GetIndex terms
 * before it produce. It keeps the tag name and index so that valueOf can read the same element
 * straight from a node. iteratorText rewrites only the .it(...) part.
 */
#include "document/expression/OperationalFunctionIteratorTag.h"

#include "base/Numbers.h"
#include "document/expression/ExpressionText.h"
#include "document/KeywordSearch.h"
#include "record/TagTable.h"

OperationalFunctionIteratorTag::OperationalFunctionIteratorTag(
    std::string_view term, std::string tagName, std::size_t index, const BaseNode& reference)
    : OperationalIteratorFunction("Tag Iterator Format: NAME[INDEX].it(NUMBER) or NAME[INDEX].it() or "
                                  "NAME.it(NUMBER) or NAME.it()")
    , tagName_(std::move(tagName))
    , index_(index)
{
    const auto argument = callArgument(term, ".it");
    if (!argument || tagName_.empty()) {
        invalidate();
        return;
    }
    // The argument is kept as written, untrimmed; only the trimmed copy is parsed, so .it( 7 )
    // compares with 7.
    writtenNumber_ = std::string(*argument);
    const std::string_view digits = trimBlanks(*argument);
    const auto value = isDigits(digits) ? parseInt(digits) : std::nullopt;
    if (digits.empty())
        number_ = valueOf(reference).value_or(0);
    else if (value)
        number_ = *value;
    else
        invalidate("Tag Iterator Format: NAME.it(NUMBER) or NAME.it(); NUMBER should be integer!");
}

OperationalResult OperationalFunctionIteratorTag::apply(const OperationalResult& input) const
{
    if (const auto* text = asString(input))
        return OperationalBooleanResult {leadingInt(text->value) == number_};
    if (const auto* list = asStringVector(input))
        return OperationalBooleanResult {
            // A list is compared by its first element only; an empty list gives false.
            !list->values.empty() && leadingInt(list->values.front()) == number_};
    return {};
}

std::optional<std::int64_t> OperationalFunctionIteratorTag::valueOf(const BaseNode& node) const
{
    const auto values = readTagValues(&node, tagName_);
    // A node that lacks the tag, or that element of it, carries no number.
    if (index_ >= values.size())
        return std::nullopt;
    return leadingInt(values[index_]);
}

std::string OperationalFunctionIteratorTag::iteratorText(std::string_view numberText) const
{
    return ".it(" + std::string(numberText) + ")";
}
