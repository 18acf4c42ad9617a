#pragma once

#include "document/expression/OperationalIteratorFunction.h"

#include <cstddef>

// NAME.it(NUMBER), NAME[INDEX].it(NUMBER) and the forms with "()": follows
// the Tag (and GetIndex) before it; true when the integer value of element
// INDEX of tag NAME (element 0 without an index) equals the number. An
// empty NUMBER takes that value at the reference node (0 without one).
class OperationalFunctionIteratorTag : public OperationalIteratorFunction {
public:
    // tagName is empty when no Tag stands before the term: the term is
    // then malformed.
    OperationalFunctionIteratorTag(
        std::string_view term, std::string tagName, std::size_t index, const BaseNode& reference);

    int arity() const override { return 1; }
    OperationalResult apply(const OperationalResult& input) const override;
    std::optional<std::int64_t> valueOf(const BaseNode& node) const override;
    std::string iteratorText(std::string_view numberText) const override;

private:
    std::string tagName_;
    std::size_t index_;
};
