#pragma once

#include "document/KeywordMatcher.h"
#include "document/expression/OperationalFunction.h"

#include <optional>

// "STRING": whether the node's comment contains STRING (exact bytes, by
// characters of the record's code page).
class OperationalFunctionComment : public OperationalFunction {
public:
    OperationalFunctionComment(std::string_view term, CodePage codePage);

    int arity() const override { return 1; }
    bool isNodeFunction() const override { return true; }
    OperationalResult apply(const OperationalResult& input) const override;

private:
    std::optional<KeywordMatcher> text_;
};
