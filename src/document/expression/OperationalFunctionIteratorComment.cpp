/*
 * Compiles a quoted term of the form NAME = %NUMBER%. into a matcher for NAME plus " = ", and
 * fixes the number from the term or from the reference node's comment. It then tests each node's
 * comment for the whole piece with that number. valueOf reads the number a node's comment carries,
 * and iteratorText rewrites the term with another number, so the number can be stepped from hit to
 * hit.
 */
#include "document/expression/OperationalFunctionIteratorComment.h"

#include "base/Numbers.h"
#include "document/expression/ExpressionText.h"

namespace {

constexpr std::string_view kOpening = " = %";
constexpr std::string_view kClosing = "%.\"";

} // namespace

bool OperationalFunctionIteratorComment::isIteratorTerm(std::string_view term)
{
    return isQuoted(term) && term.find(kOpening) != std::string_view::npos
        && term.size() >= kClosing.size() + 1 && term.substr(term.size() - kClosing.size()) == kClosing;
}

OperationalFunctionIteratorComment::OperationalFunctionIteratorComment(
    std::string_view term, const BaseNode& reference, CodePage codePage)
    : OperationalIteratorFunction("Comment Iterator Format: \"NAME = %NUMBER%.\" or \"NAME = %%.\" or "
                                  "\"NAME = %x%.\"")
    , codePage_(codePage)
{
    const std::size_t opening = term.find(kOpening);
    // The number must start no later than the closing begins. In "A = %." (size 8) the number
    // would start at 6 but the closing at 5, so the term is malformed.
    if (!isIteratorTerm(term) || opening + kOpening.size() > term.size() - kClosing.size()) {
        invalidate();
        return;
    }
    writtenName_ = std::string(term.substr(1, opening - 1));
    const auto name = unquote("\"" + writtenName_ + "\"", codePage);
    prefix_.emplace(*name + " = ", codePage_, false);
    const std::size_t numberStart = opening + kOpening.size();
    writtenNumber_ = std::string(term.substr(numberStart, term.size() - kClosing.size() - numberStart));
    const auto value = isDigits(writtenNumber_) ? parseInt(writtenNumber_) : std::nullopt;
    if (writtenNumber_.empty() || writtenNumber_ == "x")
        number_ = valueOf(reference).value_or(0);
    else if (value)
        number_ = *value;
    else
        invalidate("Comment Iterator Format: \"NAME = %NUMBER%.\" or \"NAME = %%.\" or \"NAME = %x%.\"; "
                   "NUMBER should be integer!");
}

OperationalResult OperationalFunctionIteratorComment::apply(const OperationalResult& input) const
{
    const auto* node = std::get_if<OperationalBaseNodeResult>(&input);
    if (!node || !node->node || !prefix_)
        return {};
    // The cached piece is rebuilt whenever number_ differs from the number it was built for. The
    // empty check forces the first build even when both are 0.
    if (!piece_ || pieceNumber_ != number_) {
        piece_.emplace(prefix_->pattern() + formatInt(number_) + ".", codePage_, false);
        pieceNumber_ = number_;
    }
    return OperationalBooleanResult {piece_->occursIn(node->node->comment.view())};
}

std::optional<std::int64_t> OperationalFunctionIteratorComment::valueOf(const BaseNode& node) const
{
    if (!prefix_)
        return std::nullopt;
    const std::string_view comment = node.comment.view();
    const std::size_t position = prefix_->find(comment);
    // When find returns npos there is no "." at all, and the comment passes. A "." before NAME
    // rejects the comment.
    if (position == KeywordMatcher::npos || comment.find('.') < position)
        return std::nullopt;
    return leadingInt(comment.substr(position + prefix_->pattern().size()));
}

std::string OperationalFunctionIteratorComment::iteratorText(std::string_view numberText) const
{
    return "\"" + writtenName_ + std::string(kOpening) + std::string(numberText) + std::string(kClosing);
}
