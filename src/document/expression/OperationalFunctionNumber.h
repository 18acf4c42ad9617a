#pragma once

#include "document/expression/OperationalFunction.h"

#include <string_view>

// An integer or decimal number: its text as written.
class OperationalFunctionNumber : public OperationalFunction {
public:
    explicit OperationalFunctionNumber(std::string_view term)
        : OperationalFunction("Number Format: Integer or double")
        , text_(term)
    {
    }

    int arity() const override { return 0; }
    OperationalResult constantValue() const override { return OperationalStringResult {text_}; }

    // Digits with at most one ".".
    static bool isNumber(std::string_view term);

private:
    std::string text_;
};
