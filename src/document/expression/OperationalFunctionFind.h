#pragma once

#include "document/KeywordMatcher.h"
#include "document/expression/OperationalFunction.h"

#include <optional>

// .find("STRING"): a text contains STRING (exact bytes, by characters of the
// record's code page); a list has an element that does.
class OperationalFunctionFind : public OperationalFunction {
public:
    OperationalFunctionFind(std::string_view term, CodePage codePage);

    int arity() const override { return 1; }
    OperationalResult apply(const OperationalResult& input) const override;

private:
    std::optional<KeywordMatcher> text_;
};
