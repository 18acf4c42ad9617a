/*
 * Implements the arithmetic, comparison and logical operators over text and Boolean results. One
 * table gives each operator's token and precedence, in the order of the Code enum. Binary operands
 * are dispatched by type, and numbers are read from text and written back with six decimals. A
 * division by zero is recorded in the shared EvaluationIssues and does not stop evaluation.
 */
#include "document/expression/OperationalFunctionOperators.h"

#include "base/Numbers.h"

#include <array>
#include <cmath>

namespace {

struct OperatorInfo {
    std::string_view token;
    int precedence;
};

// The table is indexed by Code: entry i must describe code i, because fromToken casts the index
// and precedence reads by code. "~" sits at kNegate.
constexpr std::array<OperatorInfo, 15> kOperators {{
    {"+", 5},
    {"-", 5},
    {"*", 6},
    {"/", 6},
    {"%", 6},
    {"~", 7},
    {"==", 4},
    {"!=", 4},
    {">", 4},
    {">=", 4},
    {"<", 4},
    {"<=", 4},
    {"&&", 2},
    {"||", 1},
    {"!", 3},
}};

OperationalResult number(double value)
{
    // For example, 1 + 2 gives 3.000000.
    return OperationalStringResult {formatFixed(value, 6)};
}

} // namespace

OperationalFunctionOperators::OperationalFunctionOperators(Code code, EvaluationIssues* issues)
    : OperationalFunction("Operators Format: +,-,*,/,%,==,!=,>=,<=,>,<,&&,||,!")
    , code_(code)
    , issues_(issues)
{
}

std::optional<OperationalFunctionOperators::Code> OperationalFunctionOperators::fromToken(
    std::string_view token)
{
    for (std::size_t i = 0; i < kOperators.size(); ++i)
        if (kOperators[i].token == token)
            return static_cast<Code>(i);
    return std::nullopt;
}

int OperationalFunctionOperators::precedence() const
{
    return kOperators[static_cast<std::size_t>(code_)].precedence;
}

OperationalResult OperationalFunctionOperators::applyBinary(
    const OperationalResult& left, const OperationalResult& right) const
{
    const auto* leftText = asString(left);
    const auto* rightText = asString(right);
    if (leftText && rightText)
        return onTexts(leftText->value, rightText->value);
    const auto* leftBoolean = asBoolean(left);
    const auto* rightBoolean = asBoolean(right);
    // Both operands are already evaluated, so && and || do not short-circuit. A text paired with a
    // Boolean gives no value.
    if (leftBoolean && rightBoolean)
        return onBooleans(leftBoolean->value, rightBoolean->value);
    return {};
}

OperationalResult OperationalFunctionOperators::onTexts(
    const std::string& left, const std::string& right) const
{
    // These range tests rely on the enum order. The comparisons run from kEqual to kLessEqual, and
    // the codes after kRemainder outside that range (kNegate, kAnd, kOr, kNot) give no value on
    // texts.
    const bool comparison = code_ >= kEqual && code_ <= kLessEqual;
    if (!comparison && code_ > kRemainder)
        return {};
    // An empty operand, such as the empty result of a division by zero, makes "" == "" false and
    // "5" + "" empty.
    if (left.empty() || right.empty())
        return comparison ? OperationalResult {OperationalBooleanResult {false}}
                          : OperationalResult {OperationalStringResult {}};
    const double a = leadingDouble(left);
    const double b = leadingDouble(right);
    switch (code_) {
    case kAdd:
        return number(a + b);
    case kSubtract:
        return number(a - b);
    case kMultiply:
        return number(a * b);
    case kDivide:
    case kRemainder:
        if (b == 0) {
            if (issues_)
                issues_->divisionByZero = true;
            return OperationalStringResult {};
        }
        // Remainder uses fmod, so 7.5 % 2 gives 1.500000.
        return number(code_ == kDivide ? a / b : std::fmod(a, b));
    case kEqual:
        // Comparisons are numeric, so "10" > "9" is true.
        return OperationalBooleanResult {a == b};
    case kNotEqual:
        return OperationalBooleanResult {a != b};
    case kGreater:
        return OperationalBooleanResult {a > b};
    case kGreaterEqual:
        return OperationalBooleanResult {a >= b};
    case kLess:
        return OperationalBooleanResult {a < b};
    case kLessEqual:
        return OperationalBooleanResult {a <= b};
    default:
        return {};
    }
}

OperationalResult OperationalFunctionOperators::onBooleans(bool left, bool right) const
{
    switch (code_) {
    case kEqual:
        return OperationalBooleanResult {left == right};
    case kNotEqual:
        return OperationalBooleanResult {left != right};
    case kAnd:
        return OperationalBooleanResult {left && right};
    case kOr:
        return OperationalBooleanResult {left || right};
    default:
        return {};
    }
}

OperationalResult OperationalFunctionOperators::apply(const OperationalResult& input) const
{
    if (code_ == kNegate) {
        const auto* text = asString(input);
        if (!text)
            return {};
        // An empty text stays empty; "~" on 2.5 gives -2.500000.
        return text->value.empty() ? OperationalResult {OperationalStringResult {}}
                                   : number(-leadingDouble(text->value));
    }
    if (code_ == kNot) {
        const auto* boolean = asBoolean(input);
        if (!boolean)
            return {};
        return OperationalBooleanResult {!boolean->value};
    }
    return {};
}
