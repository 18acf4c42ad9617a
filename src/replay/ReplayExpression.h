#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace job_level {

// The condition language of replays: infix text over text values, compiled
// once by prepare() into a postfix program and evaluated by matches() once
// per examined node. Every operand and result is a text; operators read
// their operands as numbers (or compare them as texts) when they run.
//
// Failures are std::invalid_argument errors carrying one of the texts
// "reserved variable", "bad op: no prefix", "bad variable declaration"
// (prepare), "arguments mismatch", "expression no output" (evaluation), a
// number-reading error (std::invalid_argument, or std::out_of_range for a
// number too large), or whatever a variable getter raises. tryEvaluate()
// turns every evaluation error into the answer false.
class ReplayExpression {
public:
    // Takes a variable's name and returns its value.
    using Getter = std::function<std::string(const std::string& name)>;

    // What a normalisation handler works on: the token list and the position
    // of the keyword it was called for. A handler leaves the position on the
    // first token it has not dealt with.
    struct NormTarget {
        std::vector<std::string>& tokens;
        std::size_t position;
    };
    using NormHandler = std::function<void(NormTarget& target)>;

    ReplayExpression();

    // Compiles the text. The joiner decides how several results combine: '&'
    // all must hold, '|' one must, anything else only the first counts.
    void prepare(const std::string& text, char joiner);

    // Variables are added after prepare and before the first evaluation.
    void addVariable(const std::string& name, Getter getter);

    // Evaluates the program; stores and returns the result.
    bool matches();
    // The acceptance test of a new expression: false when evaluating fails;
    // otherwise every hold counter of the process is cleared, the last
    // result is set back to false and the answer is true. error, when
    // given, gets the failure's text.
    bool tryEvaluate(std::string* error = nullptr);

    bool lastResult() const { return lastResult_; }
    const std::string& text() const { return text_; }
    char joiner() const { return joiner_; }
    const std::vector<std::string>& tokens() const { return tokens_; }
    const std::vector<std::string>& program() const { return program_; }
    // The values left on the stack by the last evaluation, bottom first.
    const std::vector<std::string>& lastValues() const { return values_; }

    // The token list of a text, lower-cased, before normalisation.
    static std::vector<std::string> tokenize(const std::string& text);

private:
    void normalize();
    void convertToPostfix();

    std::string text_;
    char joiner_ = ' ';
    std::vector<std::string> tokens_;
    std::vector<std::string> program_;
    std::map<std::string, NormHandler> normalization_;
    std::map<std::string, std::string> unary_;
    std::map<std::string, Getter> variables_;
    std::vector<std::string> values_;
    bool lastResult_ = false;
};

} // namespace job_level
