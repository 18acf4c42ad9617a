#pragma once

#include "document/expression/OperationalFunction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The part of an expression that turns repeated searches into a walk
// through the nodes in the order of a number they carry (in a tag or in
// the comment). The search sets the number it is trying; the search box
// text is rewritten with the number of each hit.
class OperationalIteratorFunction : public OperationalFunction {
public:
    using OperationalFunction::OperationalFunction;

    std::int64_t number() const { return number_; }
    void setNumber(std::int64_t number) { number_ = number; }

    // The number the node carries for this iterator, if any.
    virtual std::optional<std::int64_t> valueOf(const BaseNode& node) const = 0;
    // The iterator as it stands in the search text, with numberText as its number.
    virtual std::string iteratorText(std::string_view numberText) const = 0;
    // The number as written in the expression: digits, or empty, or "x".
    const std::string& writtenNumber() const { return writtenNumber_; }

protected:
    std::int64_t number_ = 0;
    std::string writtenNumber_;
};
