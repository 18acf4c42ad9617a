/*
 * Builds a node function from a quoted term and tests each node's comment for the unquoted text. A
 * malformed or empty term leaves no matcher, so evaluation gives no value.
 */
#include "document/expression/OperationalFunctionComment.h"

#include "document/expression/ExpressionText.h"

OperationalFunctionComment::OperationalFunctionComment(std::string_view term, CodePage codePage)
    : OperationalFunction("Comment Format: \"STRING\"")
{
    const auto text = unquote(term, codePage);
    if (!text)
        invalidate();
    else if (text->empty())
        invalidate("Comment Format: \"STRING\"; STRING can't be empty!");
    else
        text_.emplace(*text, codePage, false);
}

OperationalResult OperationalFunctionComment::apply(const OperationalResult& input) const
{
    const auto* node = std::get_if<OperationalBaseNodeResult>(&input);
    // Gives no value unless the input is a node result that holds a node.
    if (!node || !node->node || !text_)
        return {};
    return OperationalBooleanResult {text_->occursIn(node->node->comment.view())};
}
