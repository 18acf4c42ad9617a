#pragma once

#include "base/CodePage.h"
#include "document/expression/ExpressionCompiler.h"
#include "document/expression/OperationalIteratorFunction.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A compiled logic expression over a node's comment and tags (the search
// text after ":"). One object is reused for every search; compiling again
// replaces the program.
class LogicExpression {
public:
    LogicExpression() = default;
    LogicExpression(const LogicExpression&) = delete;
    LogicExpression& operator=(const LogicExpression&) = delete;

    // Compiles text and checks it on the reference node (which also gives
    // the numbers of iterators written without one). On failure the
    // program is empty and message() says why.
    bool compile(std::string_view text, const BaseNode& reference, CodePage codePage);
    // Compiles text for evaluation over variable tables and checks it on
    // the reference table; iterators written without a number take 0.
    bool compile(std::string_view text, const VariableTable& reference, CodePage codePage);
    const std::string& source() const { return source_; }
    const std::string& message() const { return message_; }

    bool hasIterator() const { return iterator_ != nullptr; }
    // The iterator function of the program, or null.
    OperationalIteratorFunction* iterator() const { return iterator_; }

    // Whether the program, run on node, leaves a true Boolean at the bottom
    // of its stack. False when nothing is compiled.
    bool evaluate(const BaseNode& node);
    // The same over a table: every TAGNAME term reads that name's value.
    // Comment terms yield no value there, so a text with one does not compile.
    bool evaluate(const VariableTable& table);

    // How many evaluations since the last compile divided by zero (those
    // nodes do not match).
    std::int64_t divisionsByZero() const { return divisionsByZero_; }
    void clearDivisionsByZero() { divisionsByZero_ = 0; }

private:
    // Runs the program on subject (a node or a table) into stack_; false on
    // a stack underflow.
    bool run(const OperationalResult& subject);
    bool compileOn(std::string_view text, const BaseNode& compilerReference, const OperationalResult& subject,
        CodePage codePage);
    bool check(const OperationalResult& subject);
    bool evaluateOn(const OperationalResult& subject);
    bool fail(std::string message);

    std::string source_;
    std::string message_;
    ExpressionCompiler::Program program_;
    OperationalIteratorFunction* iterator_ = nullptr;
    std::vector<OperationalResult> stack_;
    EvaluationIssues issues_;
    std::int64_t divisionsByZero_ = 0;
};
