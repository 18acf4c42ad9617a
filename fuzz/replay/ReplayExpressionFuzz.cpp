// Compiles arbitrary bytes as a replay condition and evaluates it a few
// times with node variables: every failure is an invalid-argument or
// out-of-range error with a text, never a crash or another kind of error.
#include "replay/ReplayExpression.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    job_level::ReplayExpression expression;
    try {
        expression.prepare(text, size > 0 ? text.front() : ' ');
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        if (message != "reserved variable" && message != "bad op: no prefix"
            && message != "bad variable declaration")
            std::abort();
        return 0;
    }
    expression.addVariable("$winrate", [](const std::string&) { return std::string("0.5"); });
    expression.addVariable("$color", [](const std::string&) { return std::string("black"); });
    expression.addVariable(
        "$hashkey", [](const std::string&) { return std::string("18446744073709551615"); });
    expression.addVariable(
        "#null", [](const std::string& name) -> std::string { throw std::invalid_argument(name); });
    if (!expression.tryEvaluate())
        return 0;
    for (int i = 0; i < 3; ++i) {
        try {
            expression.matches();
        } catch (const std::logic_error& error) {
            if (std::string(error.what()).empty())
                std::abort();
        }
    }
    return 0;
}
