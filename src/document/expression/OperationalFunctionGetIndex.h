#pragma once

#include "document/expression/OperationalFunction.h"

#include <cstddef>
#include <string_view>

// [INDEX] after a TAGNAME: element INDEX (from 0) of a list, or the empty
// text when the list is shorter.
class OperationalFunctionGetIndex : public OperationalFunction {
public:
    explicit OperationalFunctionGetIndex(std::string_view term);

    int arity() const override { return 1; }
    OperationalResult apply(const OperationalResult& input) const override;

    std::size_t index() const { return index_; }

private:
    std::size_t index_ = 0;
};
