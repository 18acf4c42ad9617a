/*
 * Implements the condition language's operators and number conversions. Each operator reads its
 * operand texts as doubles, as 64-bit integers or as plain texts, computes with C++ arithmetic and
 * writes the result back as text. The table, built once on first use, maps each operator name to
 * its precedence, operand count and function. hold counts into the process-wide
 * ReplayHoldCounters, keyed by its first operand.
 */
#include "replay/ReplayOperator.h"

#include "replay/ReplayDebugOutput.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace job_level {

namespace {

// The number part of a text: leading white space and one "+" skipped (a
// "-" stays for from_chars).
std::string_view numberStart(std::string_view text)
{
    std::size_t begin = 0;
    // Space plus tab, newline, vertical tab, form feed and carriage return.
    while (begin < text.size() && (text[begin] == ' ' || (text[begin] >= '\t' && text[begin] <= '\r')))
        ++begin;
    text.remove_prefix(begin);
    // The "+" stays before a "-", so "+-5" reaches from_chars with its "+" and is not read as -5.
    if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix(1);
    return text;
}

template <typename Number>
Number readNumber(std::string_view text, Number value, std::from_chars_result result)
{
    // The message carries the whole given text, blanks included.
    if (result.ec == std::errc::invalid_argument)
        throw std::invalid_argument("not a number: " + std::string(text));
    if (result.ec == std::errc::result_out_of_range)
        throw std::out_of_range("number out of range: " + std::string(text));
    return value;
}

double real(const std::string& text)
{
    return readReal(text);
}

std::int64_t integer(const std::string& text)
{
    return readInteger(text);
}

std::string flag(bool value)
{
    return value ? "1" : "0";
}

using Operands = std::vector<std::string>;

std::string logicalOr(const Operands& o)
{
    // C++ || stops early: "1 || abc" gives "1", while "0 || abc" throws from reading "abc".
    return flag(real(o[0]) != 0 || real(o[1]) != 0);
}
std::string logicalAnd(const Operands& o)
{
    return flag(real(o[0]) != 0 && real(o[1]) != 0);
}
std::string bitOr(const Operands& o)
{
    // Integer reading stops at a decimal point, so "5.9 | 2" computes 5 | 2 and gives "7".
    return writeInteger(integer(o[0]) | integer(o[1]));
}
std::string bitXor(const Operands& o)
{
    return writeInteger(integer(o[0]) ^ integer(o[1]));
}
std::string bitAnd(const Operands& o)
{
    return writeInteger(integer(o[0]) & integer(o[1]));
}
std::string realEqual(const Operands& o)
{
    return flag(real(o[0]) == real(o[1]));
}
std::string realNotEqual(const Operands& o)
{
    return flag(real(o[0]) != real(o[1]));
}
std::string textEqual(const Operands& o)
{
    return flag(o[0] == o[1]);
}
std::string textNotEqual(const Operands& o)
{
    return flag(o[0] != o[1]);
}
std::string greater(const Operands& o)
{
    return flag(real(o[0]) > real(o[1]));
}
std::string less(const Operands& o)
{
    return flag(real(o[0]) < real(o[1]));
}
std::string greaterEqual(const Operands& o)
{
    return flag(real(o[0]) >= real(o[1]));
}
std::string lessEqual(const Operands& o)
{
    return flag(real(o[0]) <= real(o[1]));
}
std::string plus(const Operands& o)
{
    return writeReal(real(o[0]) + real(o[1]));
}
std::string minus(const Operands& o)
{
    return writeReal(real(o[0]) - real(o[1]));
}
std::string times(const Operands& o)
{
    return writeReal(real(o[0]) * real(o[1]));
}
std::string divide(const Operands& o)
{
    return writeReal(real(o[0]) / real(o[1]));
}
std::string remainder(const Operands& o)
{
    std::int64_t left = integer(o[0]);
    std::int64_t right = integer(o[1]);
    // Both are undefined behaviour of the integer division, not values.
    if (right == 0)
        throw std::invalid_argument("remainder by zero: " + o[0] + " % " + o[1]);
    if (right == -1 && left == std::numeric_limits<std::int64_t>::min())
        throw std::invalid_argument("remainder overflow: " + o[0] + " % " + o[1]);
    // C++ % truncates toward zero: "-7 % 3" gives "-1".
    return writeInteger(left % right);
}
std::string logicalNot(const Operands& o)
{
    // Any text reading as zero, such as "0.0", gives "1".
    return flag(real(o[0]) == 0);
}
std::string complement(const Operands& o)
{
    return writeInteger(~integer(o[0]));
}
std::string negate(const Operands& o)
{
    return writeReal(-real(o[0]));
}
std::string positive(const Operands& o)
{
    // Adding 0 makes the result pass through a number, so "+007" comes back as "7".
    return writeReal(real(o[0]) + 0);
}
std::string power(const Operands& o)
{
    return writeReal(std::pow(real(o[0]), real(o[1])));
}
std::string squareRoot(const Operands& o)
{
    return writeReal(std::sqrt(real(o[0])));
}
std::string ceiling(const Operands& o)
{
    return writeReal(std::ceil(real(o[0])));
}
std::string absolute(const Operands& o)
{
    return writeReal(std::fabs(real(o[0])));
}
std::string hold(const Operands& o)
{
    // A non-zero second operand adds one to the count of the id in the first; "hold(x, 0)" reports
    // the count unchanged.
    return writeInteger(static_cast<std::int64_t>(replayHoldCounters().update(o[0], real(o[1]) != 0)));
}
std::string under(const Operands&)
{
    // Every call logs the error again and answers "0".
    replayLog(kLevelError) << "under() is not supported now";
    return "0";
}

} // namespace

double readReal(std::string_view text)
{
    std::string_view number = numberStart(text);
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return readNumber(text, value, result);
}

std::int64_t readInteger(std::string_view text)
{
    std::string_view number = numberStart(text);
    std::int64_t value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return readNumber(text, value, result);
}

std::string writeReal(double value)
{
    char text[64];
    // general format with precision 6 matches printf "%g"; 64 chars hold any such output.
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

std::string writeInteger(std::int64_t value)
{
    char text[32];
    // 32 chars hold any 64-bit integer with its sign.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

const std::map<std::string, ReplayOperator, std::less<>>& replayOperators()
{
    // A function-local static, so the table is built by the lambda once, on first call, and shared
    // by every expression.
    static const std::map<std::string, ReplayOperator, std::less<>> table = [] {
        std::map<std::string, ReplayOperator, std::less<>> entries;
        auto add = [&](std::string name, int precedence, int operands, ReplayOperator::Function function) {
            entries.emplace(name, ReplayOperator {name, precedence, operands, function});
        };
        // Precedences rise from "||" (1) through the comparisons (6 and 7) and arithmetic (8 to
        // 10) to the function-style names (11).
        add("||", 1, 2, logicalOr);
        add("&&", 2, 2, logicalAnd);
        add("|", 3, 2, bitOr);
        add("^", 4, 2, bitXor);
        add("&", 5, 2, bitAnd);
        add("=", 6, 2, realEqual);
        // "=" and "===" compare as numbers, "==" as texts: "1.0 = 1" gives "1" but "1.0 == 1"
        // gives "0".
        add("==", 6, 2, textEqual);
        add("===", 6, 2, realEqual);
        add("!=", 6, 2, textNotEqual);
        add("~=", 6, 2, textNotEqual);
        add("!==", 6, 2, realNotEqual);
        add(">", 7, 2, greater);
        add("<", 7, 2, less);
        add(">=", 7, 2, greaterEqual);
        add("<=", 7, 2, lessEqual);
        add("+", 8, 2, plus);
        add("-", 8, 2, minus);
        add("*", 9, 2, times);
        add("/", 9, 2, divide);
        add("%", 9, 2, remainder);
        add("!", 10, 1, logicalNot);
        add("~", 10, 1, complement);
        add("neg", 10, 1, negate);
        add("pos", 10, 1, positive);
        add("pow", 11, 2, power);
        add("sqrt", 11, 1, squareRoot);
        add("ceil", 11, 1, ceiling);
        add("abs", 11, 1, absolute);
        add("hold", 11, 2, hold);
        add("under", 11, 1, under);
        // The brackets and the comma carry negative precedence, no operands and no function.
        add("(", -1, 0, nullptr);
        add(")", -2, 0, nullptr);
        add(",", -3, 0, nullptr);
        return entries;
    }();
    return table;
}

std::string ReplayHoldCounters::nextId()
{
    // Pre-increment from 0, so the first id is "1".
    return writeInteger(static_cast<std::int64_t>(++lastId_));
}

std::uint64_t ReplayHoldCounters::update(const std::string& id, bool counted)
{
    // operator[] creates a zero entry even when not counted, which count() then finds.
    std::uint64_t& count = counts_[id];
    if (counted)
        ++count;
    return count;
}

std::uint64_t ReplayHoldCounters::count(const std::string& id) const
{
    auto found = counts_.find(id);
    return found == counts_.end() ? 0 : found->second;
}

ReplayHoldCounters& replayHoldCounters()
{
    // One instance per process, built on first call.
    static ReplayHoldCounters counters;
    return counters;
}

} // namespace job_level
