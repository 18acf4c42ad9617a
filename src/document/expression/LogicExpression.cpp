/*
 * Compiles and runs a logic expression as a postfix program over a node or a variable table.
 * compileOn() fills program_ through ExpressionCompiler, and check() then enforces the iterator
 * rules and does a trial run on the reference subject. Both run() and evaluateOn() use stack_ as
 * the operand stack. issues_ is shared with the compiled operators, which set its flag when they
 * divide by zero.
 */
#include "document/expression/LogicExpression.h"

bool LogicExpression::fail(std::string message)
{
    message_ = std::move(message);
    // Clearing the program makes every later evaluate() return false until a compile succeeds.
    program_.clear();
    iterator_ = nullptr;
    return false;
}

bool LogicExpression::compile(std::string_view text, const BaseNode& reference, CodePage codePage)
{
    return compileOn(text, reference, OperationalBaseNodeResult {&reference}, codePage);
}

bool LogicExpression::compile(std::string_view text, const VariableTable& reference, CodePage codePage)
{
    // Iterators read their missing number from a node; a table has none.
    const BranchNode noNode;
    return compileOn(text, noNode, OperationalMapResult {&reference}, codePage);
}

bool LogicExpression::compileOn(std::string_view text, const BaseNode& compilerReference,
    const OperationalResult& subject, CodePage codePage)
{
    source_ = std::string(text);
    message_ = "Syntax Error!";
    program_.clear();
    iterator_ = nullptr;
    divisionsByZero_ = 0;
    ExpressionCompiler compiler(compilerReference, codePage, issues_);
    // The compiler may fail without a message; a generic one is used then.
    if (!compiler.compile(source_, program_))
        return fail(compiler.message().empty() ? std::string("Syntax Error!") : compiler.message());
    if (!check(subject))
        return false;
    message_.clear();
    return true;
}

bool LogicExpression::check(const OperationalResult& subject)
{
    // hasOr records whether any OR appears, so the rule against combining it with an iterator can
    // be checked after the scan.
    bool hasOr = false;
    for (std::size_t i = 0; i < program_.size(); ++i) {
        const auto* op = dynamic_cast<const OperationalFunctionOperators*>(program_[i].get());
        if (op && op->code() == OperationalFunctionOperators::kOr)
            hasOr = true;
        auto* iterator = dynamic_cast<OperationalIteratorFunction*>(program_[i].get());
        if (!iterator)
            continue;
        // Only the first iterator is kept; a second one fails the compile.
        if (iterator_)
            return fail("One LogicExpression should only have one Iterator function");
        iterator_ = iterator;
        // In postfix order, a NOT applied directly to the iterator is the item right after it, as
        // in "!X.it". Only that position is checked.
        const auto* next = i + 1 < program_.size()
            ? dynamic_cast<const OperationalFunctionOperators*>(program_[i + 1].get())
            : nullptr;
        if (next && next->code() == OperationalFunctionOperators::kNot)
            return fail("Iterator function can't use NOT operators");
    }
    if (iterator_ && hasOr)
        return fail("One LogicExpression if have Iterator function can only use AND operators");
    // This trial run on the reference subject catches stack underflows. The result must then be a
    // single Boolean: "a b", for example, leaves two values and fails the type check.
    if (!run(subject))
        return fail("Syntax Error!");
    if (stack_.size() != 1 || !asBoolean(stack_.front()))
        return fail("Result Type Should be boolean! Please check your expression.");
    return true;
}

bool LogicExpression::run(const OperationalResult& subject)
{
    stack_.clear();
    for (const auto& item : program_) {
        // Arity decides the operands. Arity 0 pushes a constant. A node function at arity 1 reads
        // the subject and pushes its value, while any other arity-1 function replaces the top of
        // the stack. Every higher arity takes the top two values.
        switch (item->arity()) {
        case 0:
            stack_.push_back(item->constantValue());
            break;
        case 1:
            if (item->isNodeFunction()) {
                stack_.push_back(item->apply(subject));
            } else {
                if (stack_.empty())
                    return false;
                stack_.back() = item->apply(stack_.back());
            }
            break;
        default: {
            if (stack_.size() < 2)
                return false;
            // The top value is the right operand, and the value beneath it is the left one, which
            // the result replaces.
            OperationalResult right = std::move(stack_.back());
            stack_.pop_back();
            stack_.back() = item->applyBinary(stack_.back(), right);
            break;
        }
        }
    }
    return true;
}

bool LogicExpression::evaluate(const BaseNode& node)
{
    return evaluateOn(OperationalBaseNodeResult {&node});
}

bool LogicExpression::evaluate(const VariableTable& table)
{
    return evaluateOn(OperationalMapResult {&table});
}

bool LogicExpression::evaluateOn(const OperationalResult& subject)
{
    if (program_.empty())
        return false;
    // The flag is reset for each run, so divisionsByZero_ counts evaluations that divided by zero,
    // not the number of divisions.
    issues_.divisionByZero = false;
    const bool ran = run(subject);
    if (issues_.divisionByZero)
        ++divisionsByZero_;
    // A result that is not a Boolean counts as false.
    const auto* result = ran && !stack_.empty() ? asBoolean(stack_.front()) : nullptr;
    return result && result->value;
}
