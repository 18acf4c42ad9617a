#pragma once

#include "document/expression/OperationalFunction.h"

#include <optional>
#include <string_view>

// What went wrong while one node was evaluated. Evaluation never stops: a
// division by zero gives the empty text (so comparisons with it are false)
// and is noted here, so that the search can tell the user.
struct EvaluationIssues {
    bool divisionByZero = false;
};

// The operators of the expression language. On two texts the arithmetic
// operators read both as numbers and give the result with six decimals, and
// the comparisons compare the numbers; an empty text makes arithmetic empty
// and every comparison false. On two Booleans "==", "!=", "&&" and "||"
// apply. Unary "~" negates a number text, "!" a Boolean. Every other
// combination gives no value.
class OperationalFunctionOperators : public OperationalFunction {
public:
    // The internal codes, in order.
    enum Code {
        kAdd,
        kSubtract,
        kMultiply,
        kDivide,
        kRemainder,
        kNegate, // unary minus, written "-" where no operand stands before it
        kEqual,
        kNotEqual,
        kGreater,
        kGreaterEqual,
        kLess,
        kLessEqual,
        kAnd,
        kOr,
        kNot,
    };

    // issues may be null; when set it must outlive the object.
    OperationalFunctionOperators(Code code, EvaluationIssues* issues);

    // The operator that token spells ("~" for the unary minus).
    static std::optional<Code> fromToken(std::string_view token);

    Code code() const { return code_; }
    // A higher precedence binds tighter.
    int precedence() const;

    int arity() const override { return code_ == kNegate || code_ == kNot ? 1 : 2; }
    OperationalResult applyBinary(
        const OperationalResult& left, const OperationalResult& right) const override;
    OperationalResult apply(const OperationalResult& input) const override;

private:
    OperationalResult onTexts(const std::string& left, const std::string& right) const;
    OperationalResult onBooleans(bool left, bool right) const;

    Code code_;
    EvaluationIssues* issues_;
};
