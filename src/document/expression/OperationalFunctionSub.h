#pragma once

#include "document/expression/OperationalFunction.h"

#include <cstddef>
#include <string_view>

// .sub(START,LENGTH): at most LENGTH bytes of a text from byte START (from
// 0), none when START lies beyond it; of a list, every element cut so.
class OperationalFunctionSub : public OperationalFunction {
public:
    explicit OperationalFunctionSub(std::string_view term);

    int arity() const override { return 1; }
    OperationalResult apply(const OperationalResult& input) const override;

private:
    std::string cut(const std::string& text) const;

    std::size_t start_ = 0;
    std::size_t length_ = 0;
};
