#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace job_level {

// One entry of the condition language's operator table. The function takes
// the operand texts in the order they were pushed (left operand first) and
// returns the result text; an empty result pushes nothing. The bracket
// entries "(", ")" and "," have no function.
struct ReplayOperator {
    using Function = std::string (*)(const std::vector<std::string>& operands);

    std::string name;
    int precedence = 0;
    int operandCount = 0;
    Function function = nullptr;
};

// The complete operator table, by name.
const std::map<std::string, ReplayOperator, std::less<>>& replayOperators();

// Number reading and writing of the condition language. Reading skips
// leading white space and ignores what follows the number; a text that does
// not start with a number raises std::invalid_argument, a number too large
// for its type std::out_of_range.
double readReal(std::string_view text);
std::int64_t readInteger(std::string_view text);
// printf "%g": six significant digits, no trailing zeros ("1", "0.333333", "1e+20").
std::string writeReal(double value);
std::string writeInteger(std::int64_t value);

// The hold counters shared by every expression of the process: a fresh id
// per occurrence of a hold in a text, a count per id (0 when missing).
class ReplayHoldCounters {
public:
    // "1", "2", ...: the next id as decimal text.
    std::string nextId();
    // Adds one to the id's count when counted is set; returns the count.
    std::uint64_t update(const std::string& id, bool counted);
    std::uint64_t count(const std::string& id) const;
    void clear() { counts_.clear(); }

private:
    std::uint64_t lastId_ = 0;
    std::map<std::string, std::uint64_t> counts_;
};

ReplayHoldCounters& replayHoldCounters();

} // namespace job_level
