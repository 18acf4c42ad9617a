/*
 * Chooses between the two kinds of search text. prepare reads a leading colon as a logic
 * expression compiled against the root, and anything else as keywords over comments; matches then
 * applies whichever one was prepared.
 */
#include "app/cli/NodeQuery.h"

bool NodeQuery::prepare(
    const std::string& text, std::int32_t keywordMode, const BaseNode& root, CodePage codePage)
{
    const std::string_view trimmed = trimBlanks(text);
    isExpression_ = !trimmed.empty() && trimmed.front() == ':';
    if (isExpression_) {
        if (expression_.compile(trimmed.substr(1), root, codePage))
            return true;
        error_ = expression_.message();
        return false;
    }
    keywords_.setSearchMode(keywordMode);
    if (keywords_.prepare(trimmed, codePage))
        return true;
    error_ = "no keyword to search for";
    return false;
}

bool NodeQuery::matches(const BaseNode& node)
{
    return isExpression_ ? expression_.evaluate(node) : keywords_.matches(node.comment.view());
}
