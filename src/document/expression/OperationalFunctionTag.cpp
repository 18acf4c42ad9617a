/*
 * Implements the TAGNAME term of a logic expression: the constructor invalidates the term if any
 * character of the name lies outside A-Z, and apply reads a variable table's entry as one string,
 * or a node's values of that tag as a list.
 */
#include "document/expression/OperationalFunctionTag.h"

#include "record/TagTable.h"

OperationalFunctionTag::OperationalFunctionTag(std::string_view term)
    : OperationalFunction("Tag Format: TAGNAME")
    , name_(term)
{
    for (char c : name_) {
        if (c < 'A' || c > 'Z') {
            invalidate("Tag Format: TAGNAME; TAGNAME should be all uppercase letters.");
            break;
        }
    }
}

OperationalResult OperationalFunctionTag::apply(const OperationalResult& input) const
{
    if (const auto* table = std::get_if<OperationalMapResult>(&input)) {
        if (!table->table)
            return {};
        const auto found = table->table->find(name_);
        // A name missing from the table still gives a string result (empty), while a null table
        // gives no value at all.
        return OperationalStringResult {found == table->table->end() ? std::string() : found->second};
    }
    const auto* node = std::get_if<OperationalBaseNodeResult>(&input);
    if (!node || !node->node)
        return {};
    return OperationalStringVectorResult {readTagValues(node->node, name_)};
}
