#pragma once

#include "base/CodePage.h"
#include "document/expression/OperationalFunction.h"

#include <string_view>

// .eq("STRING"): a text equals STRING byte for byte; a list has an element
// that does.
class OperationalFunctionEqual : public OperationalFunction {
public:
    OperationalFunctionEqual(std::string_view term, CodePage codePage);

    int arity() const override { return 1; }
    OperationalResult apply(const OperationalResult& input) const override;

private:
    std::string text_;
};
