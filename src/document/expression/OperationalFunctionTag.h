#pragma once

#include "document/expression/OperationalFunction.h"

#include <string_view>

// TAGNAME: the list of the node's values of that tag (empty when absent);
// over a variable table, the value of that name as one text (empty when
// absent).
// Reads the tag text without caching a parsed table, so a search over a
// whole tree leaves the tag cache as it found it.
class OperationalFunctionTag : public OperationalFunction {
public:
    explicit OperationalFunctionTag(std::string_view term);

    int arity() const override { return 1; }
    bool isNodeFunction() const override { return true; }
    OperationalResult apply(const OperationalResult& input) const override;

    const std::string& name() const { return name_; }

private:
    std::string name_;
};
