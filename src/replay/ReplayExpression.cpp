/*
 * Compiles a textual condition into a postfix program and evaluates it. prepare runs three stages
 * in order: tokenize splits and lower-cases the text; normalize rewrites it through the handlers
 * the constructor registers (synonyms, joined operators, variables, hold counters);
 * convertToPostfix orders it by the precedences of replayOperators(). matches then runs the
 * program on a stack of string values, calling registered variable getters, and folds what remains
 * according to the joiner given to prepare.
 */
#include "replay/ReplayExpression.h"

#include "replay/ReplayOperator.h"

#include <stdexcept>
#include <string_view>

namespace job_level {

namespace {

enum class CharClass { Blank, Number, Word, Other };

CharClass classify(char c)
{
    // Control characters, the space and every byte from 0x80 up are blanks.
    if (static_cast<signed char>(c) <= 32)
        return CharClass::Blank;
    if ((c >= '0' && c <= '9') || c == '.')
        return CharClass::Number;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#')
        return CharClass::Word;
    return CharClass::Other;
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

using NormTarget = ReplayExpression::NormTarget;
using Tokens = std::vector<std::string>;

void insertAt(Tokens& tokens, std::size_t position, std::initializer_list<std::string> inserted)
{
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(position), inserted);
}

// Puts the tokens in place of the keyword; the position moves past them, so
// they are not normalised again.
void replaceKeyword(NormTarget& target, std::initializer_list<std::string> replacement)
{
    target.tokens.erase(target.tokens.begin() + static_cast<std::ptrdiff_t>(target.position));
    insertAt(target.tokens, target.position, replacement);
    target.position += replacement.size();
}

// "=", "&" and "|" join a previous token made only of characters of the set
// ("!=", ">=", "&&", "||"); otherwise they stay a token of their own.
void joinOperator(NormTarget& target, std::string_view joinable)
{
    if (target.position == 0)
        throw std::invalid_argument("bad op: no prefix");
    std::string& previous = target.tokens[target.position - 1];
    // The set is searched for the previous token as a substring: a, >, =, b become a, >=, b, and
    // "&", "&" become "&&", while a third "&" stays apart because "&&" is not in "&". After a join
    // the position stays, so the token that followed is normalised next.
    if (joinable.find(previous) == std::string_view::npos) {
        ++target.position;
        return;
    }
    previous += target.tokens[target.position];
    target.tokens.erase(target.tokens.begin() + static_cast<std::ptrdiff_t>(target.position));
}

void joinVariable(NormTarget& target)
{
    // A "$" or "@" with no following name is rejected; otherwise "$", "x" become "$x".
    if (target.position + 1 >= target.tokens.size())
        throw std::invalid_argument("bad variable declaration");
    target.tokens[target.position] += target.tokens[target.position + 1];
    target.tokens.erase(target.tokens.begin() + static_cast<std::ptrdiff_t>(target.position + 1));
    ++target.position;
}

// next(n) becomes (hold id 1 >= n): true from the n-th evaluation on;
// skip(n) becomes (hold id 1 >= n + 1): false for the first n evaluations.
// Only a one-token argument is supported.
void countEvaluations(NormTarget& target, bool skip)
{
    Tokens& tokens = target.tokens;
    std::size_t position = target.position;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(position));
    if (position >= tokens.size() || tokens[position] != "(")
        insertAt(tokens, position, {"("});
    ++position;
    if (position >= tokens.size() || tokens[position] == ")")
        insertAt(tokens, position, {"0"});
    // Example: skip 2 (tokens skip, 2) gets "(" inserted, then hold, an id, 1 and >= before the 2,
    // ")" after it, and + 1 before that ")", giving ( hold id 1 >= 2 + 1 ). An empty argument, as
    // in next(), counts as 0.
    insertAt(tokens, position, {"hold", replayHoldCounters().nextId(), "1", ">="});
    // The four inserted tokens and the argument fill position to position+4, so after indexes
    // whatever follows the argument.
    std::size_t after = position + 5;
    if (after >= tokens.size() || tokens[after] != ")")
        insertAt(tokens, after, {")"});
    if (skip) {
        insertAt(tokens, after, {"+", "1"});
        after += 2;
    }
    target.position = after + 1;
}

} // namespace

ReplayExpression::ReplayExpression()
{
    // Keys are matched after lower-casing, so "TRUE" and "Count" are rewritten too. Each
    // occurrence of hold, holds, count, "[", next and skip draws its own id from
    // replayHoldCounters().nextId().
    auto replaceWith
        = [](std::string token) { return [token](NormTarget& target) { replaceKeyword(target, {token}); }; };
    auto freshHold = [](NormTarget& target) {
        replaceKeyword(target, {"hold", replayHoldCounters().nextId()});
    };
    normalization_["##"] = [](NormTarget&) { throw std::invalid_argument("reserved variable"); };
    normalization_[";"] = replaceWith(",");
    normalization_["{"] = replaceWith("(");
    normalization_["}"] = replaceWith(")");
    normalization_["]"] = replaceWith(")");
    normalization_["true"] = replaceWith("1");
    normalization_["false"] = replaceWith("0");
    normalization_["["] = [](NormTarget& target) {
        replaceKeyword(target, {"hold", replayHoldCounters().nextId(), "("});
    };
    normalization_["hold"] = freshHold;
    normalization_["holds"] = freshHold;
    normalization_["count"] = freshHold;
    normalization_["="] = [](NormTarget& target) { joinOperator(target, "!~=><"); };
    normalization_["&"] = [](NormTarget& target) { joinOperator(target, "&"); };
    normalization_["|"] = [](NormTarget& target) { joinOperator(target, "|"); };
    normalization_["$"] = joinVariable;
    normalization_["@"] = joinVariable;
    normalization_["skip"] = [](NormTarget& target) { countEvaluations(target, true); };
    normalization_["next"] = [](NormTarget& target) { countEvaluations(target, false); };
    // The "u" suffix lets convertToPostfix tell the prefix meaning of "-" and "+" from the binary
    // one.
    unary_["-u"] = "neg";
    unary_["+u"] = "pos";
}

std::vector<std::string> ReplayExpression::tokenize(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string buffer;
    CharClass previous = CharClass::Blank;
    // The appended space ends the last token like any other. A token ends where the class changes,
    // and each Other character is a token of its own: "Next(3)>=x" gives next, (, 3, ), >, =, x,
    // and normalize later joins > and =.
    std::string padded = text + " ";
    for (char c : padded) {
        CharClass current = classify(c);
        if (!buffer.empty() && (current != previous || current == CharClass::Other)) {
            tokens.push_back(buffer);
            buffer.clear();
        }
        if (current != CharClass::Blank)
            buffer += lower(c);
        previous = current;
    }
    return tokens;
}

void ReplayExpression::prepare(const std::string& text, char joiner)
{
    joiner_ = joiner;
    text_ = text;
    tokens_ = tokenize(text);
    program_.clear();
    normalize();
    convertToPostfix();
}

void ReplayExpression::normalize()
{
    NormTarget target {tokens_, 0};
    // Each handler either moves the position forward, removes the current token or throws, so the
    // loop always ends.
    while (target.position < tokens_.size()) {
        auto handler = normalization_.find(tokens_[target.position]);
        if (handler == normalization_.end())
            ++target.position;
        else
            handler->second(target);
    }
}

void ReplayExpression::convertToPostfix()
{
    const auto& operators = replayOperators();
    std::vector<std::string> stack;
    bool afterOperand = false;
    auto precedenceOf = [&](const std::string& name) {
        auto found = operators.find(name);
        return found == operators.end() ? 0 : found->second.precedence;
    };
    for (const std::string& token : tokens_) {
        int precedence = precedenceOf(token);
        // Tokens missing from the operator table get precedence 0 and go straight to the program
        // as operands. A -1 token is pushed; -2 pops operators down to the nearest "(" and drops
        // it, while -3 pops the same way but leaves the "(" open.
        if (precedence == 0) {
            program_.push_back(token);
            afterOperand = true;
        } else if (precedence == -1) {
            stack.push_back(token);
        } else if (precedence == -2 || precedence == -3) {
            while (!stack.empty() && stack.back() != "(") {
                program_.push_back(stack.back());
                stack.pop_back();
            }
            if (precedence == -2 && !stack.empty())
                stack.pop_back();
        } else if (afterOperand) {
            // After an operand an operator is binary: every stacked one of equal or higher
            // precedence leaves first, so equal operators group from the left.
            while (!stack.empty() && precedenceOf(stack.back()) >= precedence) {
                program_.push_back(stack.back());
                stack.pop_back();
            }
            stack.push_back(token);
            afterOperand = false;
        } else {
            // Not after an operand, the operator is prefix: "-" becomes neg through "-u", and one
            // with no unary entry is pushed as it is.
            auto unary = unary_.find(token + "u");
            stack.push_back(unary == unary_.end() ? token : unary->second);
        }
    }
    while (!stack.empty()) {
        program_.push_back(stack.back());
        stack.pop_back();
    }
}

void ReplayExpression::addVariable(const std::string& name, Getter getter)
{
    variables_[name] = std::move(getter);
}

bool ReplayExpression::matches()
{
    const auto& operators = replayOperators();
    values_.clear();
    for (const std::string& token : program_) {
        auto entry = operators.find(token);
        if (entry != operators.end()) {
            const ReplayOperator& op = entry->second;
            if (!op.function)
                continue;
            // The operator takes the top count values in stack order, so operands[0] is the
            // leftmost. An empty result adds nothing, and a table entry without a function is
            // passed over.
            std::size_t count = static_cast<std::size_t>(op.operandCount);
            if (values_.size() < count)
                throw std::invalid_argument("arguments mismatch");
            std::vector<std::string> operands(
                values_.end() - static_cast<std::ptrdiff_t>(count), values_.end());
            values_.resize(values_.size() - count);
            std::string result = op.function(operands);
            if (!result.empty())
                values_.push_back(std::move(result));
            continue;
        }
        // A getter receives the token itself; any other token, numbers included, is pushed as
        // text.
        auto variable = variables_.find(token);
        if (variable != variables_.end())
            values_.push_back(variable->second(token));
        else
            values_.push_back(token);
    }
    if (values_.empty())
        throw std::invalid_argument("expression no output");
    bool result = false;
    // With several values left, '&' needs all of them non-zero, '|' needs any, and another joiner
    // reads only the first: values 1 and 0 give false, true and true. Every value is read even
    // after the result is settled.
    if (joiner_ == '&') {
        result = true;
        for (const std::string& value : values_)
            result = (readReal(value) != 0) && result;
    } else if (joiner_ == '|') {
        for (const std::string& value : values_)
            result = (readReal(value) != 0) || result;
    } else {
        result = readReal(values_.front()) != 0;
    }
    lastResult_ = result;
    return result;
}

// A trial run: a std::logic_error, std::invalid_argument included, becomes the message and false,
// while other exceptions propagate. After a clean run the hold counters are cleared and
// lastResult_ is reset.
bool ReplayExpression::tryEvaluate(std::string* error)
{
    try {
        matches();
    } catch (const std::logic_error& failure) {
        if (error)
            *error = failure.what();
        return false;
    }
    replayHoldCounters().clear();
    lastResult_ = false;
    return true;
}

} // namespace job_level
