/*
 * Compiles expression text into a postfix list of function objects. compile() records the text and
 * the output program, then compileRange() scans one level: plain bytes gather into the level's
 * pending term, and each quote, method call, bracket or operator first flushes that term through
 * addTerm(), which classifies it and appends its function. Operators wait on the level's own stack
 * and leave it by precedence. A bracketed group is compiled by a recursive call whose output lands
 * in place, so it acts as a single operand. text_, program_ and message_ are shared by every
 * member and are set only by compile(), which must run first.
 */
#include "document/expression/ExpressionCompiler.h"

#include "document/expression/ExpressionText.h"
#include "document/KeywordSearch.h"
#include "document/expression/OperationalFunctionComment.h"
#include "document/expression/OperationalFunctionEqual.h"
#include "document/expression/OperationalFunctionFind.h"
#include "document/expression/OperationalFunctionGetIndex.h"
#include "document/expression/OperationalFunctionIteratorComment.h"
#include "document/expression/OperationalFunctionIteratorTag.h"
#include "document/expression/OperationalFunctionNumber.h"
#include "document/expression/OperationalFunctionSub.h"
#include "document/expression/OperationalFunctionTag.h"

#include <array>

namespace {

using Code = OperationalFunctionOperators::Code;

constexpr std::array<std::string_view, 4> kMethods {".find", ".eq", ".sub", ".it"};
constexpr std::array<std::string_view, 6> kTwoCharacterOperators {"==", "!=", ">=", "<=", "&&", "||"};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isLetters(std::string_view term)
{
    for (char c : term)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    // The empty term is rejected, so an empty string is never classified as a tag name.
    return !term.empty();
}

bool isTwoCharacterOperator(std::string_view text)
{
    for (std::string_view op : kTwoCharacterOperators)
        if (text == op)
            return true;
    return false;
}

char closerOf(char opener)
{
    // Callers pass only '(', '[' or '{', so the final branch stands for '{'.
    return opener == '(' ? ')' : opener == '[' ? ']' : '}';
}

} // namespace

ExpressionCompiler::ExpressionCompiler(const BaseNode& reference, CodePage codePage, EvaluationIssues& issues)
    : reference_(reference)
    , codePage_(codePage)
    , issues_(issues)
{
}

bool ExpressionCompiler::fail(std::string message)
{
    message_ = std::move(message);
    return false;
}

bool ExpressionCompiler::compile(std::string_view text, Program& program)
{
    text_ = text;
    program_ = &program;
    message_.clear();
    // The whole text is the outermost level, at depth 0.
    return compileRange(0, text.size(), 0);
}

bool ExpressionCompiler::compileRange(std::size_t begin, std::size_t end, int depth)
{
    // This bounds the recursion. A text with 201 nested groups fails here instead of recursing
    // further.
    if (depth > kMaxDepth)
        return fail("Parentheses nest too deeply!");
    Level level;
    std::size_t i = begin;
    while (i < end) {
        const char c = text_[i];
        // A multi-byte character can only ever be part of a plain term. It never ends the term or
        // starts a quote, method or group.
        if (const std::size_t length = characterLength(i); length > 1) {
            level.term.append(text_.substr(i, length));
            i += length;
            continue;
        }
        if (c == '"') {
            // Bytes gathered before the quote become a term of their own before the quoted text is
            // added.
            if (!flush(level))
                return false;
            const auto close = closingQuote(i, end);
            if (!close)
                return fail("QuoteMark doesn't match!");
            // The quoted text goes in whole, quotes included, as one term. For "abc" at i, close
            // is i+4 and the substring is 5 bytes long. addTerm later decides whether it is a
            // comment term or an iterator term.
            if (!addTerm(text_.substr(i, *close + 1 - i), nullptr))
                return false;
            i = *close + 1;
            continue;
        }
        // A method and its argument list form a single term, so the argument is not compiled as
        // part of this level. Blanks are allowed between the name and "(". Without a "(", for
        // example a bare ".it", the term is just the method name.
        if (const std::size_t method = methodLengthAt(i)) {
            if (!flush(level))
                return false;
            std::size_t k = i + method;
            while (k < end && isBlank(text_[k]))
                ++k;
            std::size_t last = i + method - 1;
            if (k < end && text_[k] == '(') {
                const auto close = closingBracket(k, end);
                if (!close)
                    return fail("Parentheses doesn't match!");
                last = *close;
            }
            if (!addTerm(text_.substr(i, last + 1 - i), nullptr))
                return false;
            i = last + 1;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            // flush() reports what kind of term it just added. This is the only way to tell an
            // index after a tag from a group.
            TermKind flushed = TermKind::None;
            if (!flush(level, &flushed))
                return false;
            const auto close = closingBracket(i, end);
            if (!close)
                return fail("Parentheses doesn't match!");
            // A "[" right after a tag term, as in "B[2]" or "B [2]" (the blank is trimmed), is an
            // index and is kept whole as one term. Any other bracket opens a group, which is
            // compiled recursively with its own operator stack.
            if (c == '[' && flushed == TermKind::Tag) {
                if (!addTerm(text_.substr(i, *close + 1 - i), nullptr))
                    return false;
            } else if (!compileRange(i + 1, *close, depth + 1)) {
                return false;
            }
            i = *close + 1;
            continue;
        }
        // Groups at this level are always skipped whole through their matching closer, so a closer
        // reached here has no opener.
        if (c == ')' || c == ']' || c == '}')
            return fail("Parentheses doesn't match!");
        std::size_t length = 0;
        if (const auto code = operatorAt(i, end, length)) {
            if (!flush(level))
                return false;
            pushOperator(level, *code);
            i += length;
            continue;
        }
        // Blanks are gathered too and are trimmed only when the term is flushed.
        level.term += c;
        ++i;
    }
    if (!flush(level))
        return false;
    // Operators still on the stack are popped top first. Lower-precedence operators therefore
    // close the level's postfix output.
    while (!level.operators.empty()) {
        program_->push_back(std::move(level.operators.back()));
        level.operators.pop_back();
    }
    return true;
}

bool ExpressionCompiler::flush(Level& level, TermKind* kind)
{
    // A term that holds only blanks trims to empty and adds nothing.
    const std::string term(trimBlanks(level.term));
    level.term.clear();
    if (kind)
        *kind = TermKind::None;
    // For an empty term, kind stays None, so a "[" that follows is compiled as a group.
    return term.empty() || addTerm(term, kind);
}

bool ExpressionCompiler::addTerm(std::string_view term, TermKind* kind)
{
    std::unique_ptr<OperationalFunction> function;
    bool tag = false;
    // The order of these tests decides the classification. Method prefixes are tested first;
    // numbers come before letters; and any term made only of letters becomes a tag before the
    // iterator-comment and quoted tests are tried. Here the term is never empty, because flush()
    // filters out empty terms and the other callers pass substrings of at least one byte.
    if (startsWith(term, ".sub"))
        function = std::make_unique<OperationalFunctionSub>(term);
    else if (startsWith(term, ".find"))
        function = std::make_unique<OperationalFunctionFind>(term, codePage_);
    else if (startsWith(term, ".eq"))
        function = std::make_unique<OperationalFunctionEqual>(term, codePage_);
    else if (term.front() == '[' && term.back() == ']')
        function = std::make_unique<OperationalFunctionGetIndex>(term);
    else if (OperationalFunctionNumber::isNumber(term))
        function = std::make_unique<OperationalFunctionNumber>(term);
    else if ((tag = isLetters(term)))
        function = std::make_unique<OperationalFunctionTag>(term);
    else if (OperationalFunctionIteratorComment::isIteratorTerm(term))
        function = std::make_unique<OperationalFunctionIteratorComment>(term, reference_, codePage_);
    else if (isQuoted(term))
        function = std::make_unique<OperationalFunctionComment>(term, codePage_);
    else if (startsWith(term, ".it"))
        function = iteratorTag(term);
    else
        return fail("Syntax error At:" + std::string(term) + "\n(Unknown expression use.)");
    // Each function object checks its own term, and its message becomes the compiler's message.
    if (!function->valid())
        return fail(function->message());
    program_->push_back(std::move(function));
    // Reporting Tag lets compileRange treat a following "[" as an index.
    if (kind)
        *kind = tag ? TermKind::Tag : TermKind::Other;
    return true;
}

std::unique_ptr<OperationalFunction> ExpressionCompiler::iteratorTag(std::string_view term) const
{
    // The iterator follows the Tag, or the Tag and its GetIndex, just before it.
    std::string name;
    // If the last one or two functions do not match either pattern, the iterator gets an empty
    // name and index 0. For "B[2] .it", the program ends with Tag(B) and GetIndex, so name is "B"
    // and index comes from that GetIndex.
    std::size_t index = 0;
    const std::size_t size = program_->size();
    if (size >= 1) {
        OperationalFunction* last = (*program_)[size - 1].get();
        if (const auto* tag = dynamic_cast<const OperationalFunctionTag*>(last)) {
            name = tag->name();
        } else if (const auto* get = dynamic_cast<const OperationalFunctionGetIndex*>(last);
                   get && size >= 2) {
            if (const auto* tagOfIndex
                = dynamic_cast<const OperationalFunctionTag*>((*program_)[size - 2].get())) {
                name = tagOfIndex->name();
                index = get->index();
            }
        }
    }
    return std::make_unique<OperationalFunctionIteratorTag>(term, name, index, reference_);
}

void ExpressionCompiler::pushOperator(Level& level, OperationalFunctionOperators::Code code)
{
    // The operator gets issues_ so that it can record a division by zero at evaluation time.
    auto op = std::make_unique<OperationalFunctionOperators>(code, &issues_);
    while (!level.operators.empty()) {
        auto& top = level.operators.back();
        // In "!!x", the second "!" removes the first one and nothing is pushed, so x is compiled
        // alone.
        if (top->code() == Code::kNot && code == Code::kNot) {
            // A double negation cancels.
            level.operators.pop_back();
            return;
        }
        // Operators of equal or higher precedence leave the stack first, so operators of equal
        // precedence group to the left: "a - b - c" becomes a b - c -.
        if (top->precedence() < op->precedence())
            break;
        program_->push_back(std::move(top));
        level.operators.pop_back();
    }
    level.operators.push_back(std::move(op));
}

std::optional<OperationalFunctionOperators::Code> ExpressionCompiler::operatorAt(
    std::size_t position, std::size_t end, std::size_t& length) const
{
    const char c = text_[position];
    if (c == '-') {
        length = 1;
        // "-" is one byte. Which of the two codes it gets depends only on what precedes it: "(-3"
        // gives Negate, "5 -3" gives Subtract.
        return unaryMinusAt(position) ? Code::kNegate : Code::kSubtract;
    }
    // Two-byte operators are tested first, so "<=" is not read as "<" followed by "=".
    if (position + 1 < end && isTwoCharacterOperator(text_.substr(position, 2))) {
        length = 2;
        return OperationalFunctionOperators::fromToken(text_.substr(position, 2));
    }
    // With no operator returned, compileRange appends the byte to the current term.
    if (c == '=' || c == '&' || c == '|')
        return std::nullopt;
    length = 1;
    // Whatever fromToken gives back for this byte; an empty result likewise sends the byte into
    // the term.
    return OperationalFunctionOperators::fromToken(text_.substr(position, 1));
}

bool ExpressionCompiler::unaryMinusAt(std::size_t position) const
{
    std::size_t before = position;
    // Blanks between the previous token and the "-" are skipped.
    while (before > 0 && isBlank(text_[before - 1]))
        --before;
    if (before == 0)
        return true;
    const char c = text_[before - 1];
    if (c == '(' || c == '[' || c == '{' || c == '!')
        return true;
    // For example, "a >= -1" gives true here because ">=" precedes the minus.
    return before >= 2 && isTwoCharacterOperator(text_.substr(before - 2, 2));
}

std::size_t ExpressionCompiler::methodLengthAt(std::size_t position) const
{
    if (text_[position] != '.')
        return 0;
    // The length of the first listed method name that the text at position starts with; 0 when
    // none matches.
    for (std::string_view method : kMethods)
        if (startsWith(text_.substr(position), method))
            return method.size();
    return 0;
}

std::size_t ExpressionCompiler::characterLength(std::size_t position) const
{
    return multiByteLength(codePage_, text_, position);
}

std::optional<std::size_t> ExpressionCompiler::closingQuote(std::size_t open, std::size_t end) const
{
    // A backslash makes the character after it escaped, so that character cannot close the quote:
    // in "a\"b" the closing quote is the last byte. A backslash that is the last byte before end
    // is not taken as an escape.
    for (std::size_t j = open + 1; j < end; j += characterLength(j)) {
        if (text_[j] == '\\' && j + 1 < end)
            ++j;
        else if (text_[j] == '"')
            return j;
    }
    return std::nullopt;
}

std::optional<std::size_t> ExpressionCompiler::closingBracket(std::size_t open, std::size_t end) const
{
    // A stack of expected closers. A closer of the wrong kind, as in "(]", fails. Quoted text is
    // skipped, so brackets inside quotes do not count.
    std::vector<char> expected {closerOf(text_[open])};
    for (std::size_t j = open + 1; j < end; j += characterLength(j)) {
        const char c = text_[j];
        if (c == '"') {
            const auto close = closingQuote(j, end);
            if (!close)
                return std::nullopt;
            // The loop step then moves past the closing quote.
            j = *close;
        } else if (c == '(' || c == '[' || c == '{') {
            expected.push_back(closerOf(c));
        } else if (c == ')' || c == ']' || c == '}') {
            if (c != expected.back())
                return std::nullopt;
            expected.pop_back();
            if (expected.empty())
                return j;
        }
    }
    return std::nullopt;
}
