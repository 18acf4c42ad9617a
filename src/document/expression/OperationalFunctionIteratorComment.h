#pragma once

#include "document/KeywordMatcher.h"
#include "document/expression/OperationalIteratorFunction.h"

#include <optional>

// "NAME = %NUMBER%.", "NAME = %%." or "NAME = %x%.": true when the node's
// comment contains NAME, " = ", the number in decimal and "." in one piece.
// An empty NUMBER or "x" takes the number after NAME and " = " in the
// reference node's comment (0 without one).
class OperationalFunctionIteratorComment : public OperationalIteratorFunction {
public:
    OperationalFunctionIteratorComment(std::string_view term, const BaseNode& reference, CodePage codePage);

    int arity() const override { return 1; }
    bool isNodeFunction() const override { return true; }
    OperationalResult apply(const OperationalResult& input) const override;
    // A comment carries the number when NAME and " = " occur in it before
    // its first "."; the number is the integer after them.
    std::optional<std::int64_t> valueOf(const BaseNode& node) const override;
    std::string iteratorText(std::string_view numberText) const override;

    // Whether a quoted term has the iterator's shape.
    static bool isIteratorTerm(std::string_view term);

private:
    // NAME as written, escapes kept: the search text is rewritten with it.
    std::string writtenName_;
    // NAME + " = ", escapes removed.
    std::optional<KeywordMatcher> prefix_;
    CodePage codePage_;
    // NAME + " = " + the number + ".", built again when the number changes.
    mutable std::optional<KeywordMatcher> piece_;
    mutable std::int64_t pieceNumber_ = 0;
};
