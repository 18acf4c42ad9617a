#pragma once

#include "base/CodePage.h"
#include "document/expression/OperationalFunctionOperators.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns the text of a logic expression into a postfix program: a scan from
// left to right that splits the text into terms, operators, quoted texts,
// method calls and bracketed groups, and orders them with an operator
// stack (each group with its own). Terms are classified into the function
// objects of the language; the first malformed piece ends the compilation.
class ExpressionCompiler {
public:
    using Program = std::vector<std::unique_ptr<OperationalFunction>>;
    // Groups nest at most this deep; the compiler recurses once per level.
    static constexpr int kMaxDepth = 200;

    // The reference node gives the numbers of iterators written without
    // one; issues is where the program's operators note a division by
    // zero. Both must outlive the program.
    ExpressionCompiler(const BaseNode& reference, CodePage codePage, EvaluationIssues& issues);

    // Appends the program of text; on failure returns false and message()
    // says why (the program is then incomplete).
    bool compile(std::string_view text, Program& program);
    const std::string& message() const { return message_; }

private:
    enum class TermKind { None, Tag, Other };
    struct Level {
        std::string term;
        std::vector<std::unique_ptr<OperationalFunctionOperators>> operators;
    };

    // Compiles one level: the whole text, or the inside of a group.
    bool compileRange(std::size_t begin, std::size_t end, int depth);
    bool flush(Level& level, TermKind* kind = nullptr);
    bool addTerm(std::string_view term, TermKind* kind);
    std::unique_ptr<OperationalFunction> iteratorTag(std::string_view term) const;
    void pushOperator(Level& level, OperationalFunctionOperators::Code code);
    // The operator at position (none for a single "=", "&" or "|") and its length.
    std::optional<OperationalFunctionOperators::Code> operatorAt(
        std::size_t position, std::size_t end, std::size_t& length) const;
    bool unaryMinusAt(std::size_t position) const;
    std::size_t methodLengthAt(std::size_t position) const;
    // Scanning goes by characters of the code page, so that the second
    // byte of a double-byte character is never taken for a quote, a
    // bracket or an operator.
    std::size_t characterLength(std::size_t position) const;
    std::optional<std::size_t> closingQuote(std::size_t open, std::size_t end) const;
    std::optional<std::size_t> closingBracket(std::size_t open, std::size_t end) const;
    bool fail(std::string message);

    const BaseNode& reference_;
    CodePage codePage_;
    EvaluationIssues& issues_;
    std::string_view text_;
    Program* program_ = nullptr;
    std::string message_;
};
