/*
 * Checks how ReplayExpression turns condition text into tokens and a postfix program, evaluates it
 * into a value stack with a true/false result, and keeps hold counters across evaluations. Each
 * test prepares an expression with a joiner character, may register variable callbacks with
 * addVariable, then calls matches or tryEvaluate, and reads lastResult and lastValues afterwards.
 * Errors come in two stages: prepare throws std::invalid_argument for malformed text, while
 * evaluation throws a std::logic_error that matches lets through and tryEvaluate turns into false.
 */
#include "replay/ReplayExpression.h"

#include "replay/ReplayOperator.h"
#include "replay/ReplayOutputFixture.h"

#include <climits>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

using namespace job_level;

namespace {

// Separates tokens with single spaces and adds none at either end, so an empty vector gives an
// empty string.
std::string join(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& token : tokens)
        text += (text.empty() ? "" : " ") + token;
    return text;
}

// The program with every hold id written as "id".
std::string programOf(const std::string& text)
{
    ReplayExpression expression;
    expression.prepare(text, ' ');
    std::vector<std::string> program = expression.program();
    // A numeric token two places before "hold" is rewritten as "id", so the expected programs do
    // not depend on the number that token carries; "[1] >= 3" is then expected as "id 1 hold 3
    // >=".
    for (std::size_t i = 0; i + 2 < program.size(); ++i) {
        bool holdId
            = program[i + 2] == "hold" && program[i].find_first_not_of("0123456789") == std::string::npos;
        if (holdId)
            program[i] = "id";
    }
    return join(program);
}

TEST(ReplayExpressionTest, TokensSplitAtClassChanges)
{
    // Tokens break wherever the character class changes and letters are lowercased, so ">="
    // arrives as two tokens and "1e5" is not one number.
    EXPECT_EQ(join(ReplayExpression::tokenize("$WinRate>=0.85")), "$ winrate > = 0.85");
    EXPECT_EQ(join(ReplayExpression::tokenize("1e5 ab12 (x)")), "1 e 5 ab 12 ( x )");
    EXPECT_EQ(join(ReplayExpression::tokenize("##Hash##\xA4\xA4x")), "##hash## x");
    EXPECT_EQ(join(ReplayExpression::tokenize("")), "");
}

TEST(ReplayExpressionTest, ProgramsFollowPrecedenceAndAssociation)
{
    // Functions without parentheses take only the next operand, "[n]" and "next(n)" compare a hold
    // with n, "skip(n)" compares it with n + 1 and an empty argument counts as 0, braces group
    // like parentheses, and true/FALSE become 1/0.
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3", "1 2 3 * +"},
        {"2 - -3", "2 3 neg - "},
        {"sqrt 16 + 1", "16 sqrt 1 +"},
        {"pow(2, 10)", "2 10 pow"},
        {"[1] >= 3", "id 1 hold 3 >="},
        {"next(5)", "id 1 hold 5 >="},
        {"skip(5)", "id 1 hold 5 1 + >="},
        {"$WinRate>=0.85", "$winrate 0.85 >="},
        {"1 > 2; 3 > 2", "1 2 > 3 2 >"},
        {"10 - 2 - 3", "10 2 - 3 -"},
        {"a || b && c", "a b c && ||"},
        {"a | b ^ c & d", "a b c d & ^ |"},
        {"a == b < c", "a b c < =="},
        {"a != b", "a b !="},
        {"a ~= b", "a b ~="},
        {"!a + +b", "a ! b pos +"},
        {"{1 + 2} * 3", "1 2 + 3 *"},
        {"hold(x) count(y)", "id x hold id y hold"},
        {"true || FALSE", "1 0 ||"},
        {"@color", "@color"},
        {"skip()", "id 1 hold 0 1 + >="},
        {"next 3", "id 1 hold 3 >="},
    };
    for (auto [text, program] : cases) {
        std::string expected = program;
        // Some expected programs end with a space, as "2 3 neg - "; it is trimmed because join
        // never emits one.
        while (!expected.empty() && expected.back() == ' ')
            expected.pop_back();
        EXPECT_EQ(programOf(text), expected) << text;
    }
}

struct ValueCase {
    const char* text;
    char joiner;
    bool result;
    const char* value; // the bottom value of the stack
};

TEST(ReplayExpressionTest, ValuesAndResults)
{
    // A nonzero bottom value gives true. "==" compares text, so "1 == 1.0" is false, while "="
    // compares numbers. For "1 > 2; 3 > 2" the joiner decides: '&' gives false, '|' true, and a
    // space false. "%" truncates both operands and keeps the left sign: -7 % 3 is -1 and 7.9 % 4
    // is 3. Values print with six significant digits, as 0.333333.
    const ValueCase cases[] = {
        {"1 + 2 * 3", ' ', true, "7"},
        {"10 - 2 - 3", ' ', true, "5"},
        {"sqrt(16) + 1", ' ', true, "5"},
        {"sqrt 16 + 1", ' ', true, "5"},
        {"0.1 + 0.2", ' ', true, "0.3"},
        {"1 / 3", ' ', true, "0.333333"},
        {"1 == 1.0", ' ', false, "0"},
        {"1 = 1.0", ' ', true, "1"},
        {"1 != 1.0", ' ', true, "1"},
        {"black == black", ' ', true, "1"},
        {"TRUE", ' ', true, "1"},
        {"1 > 2; 3 > 2", '&', false, "0"},
        {"1 > 2; 3 > 2", '|', true, "0"},
        {"1 > 2; 3 > 2", ' ', false, "0"},
        {"2 > 1; 3 > 2", '&', true, "1"},
        {"-7 % 3", ' ', true, "-1"},
        {"7 % -3", ' ', true, "1"},
        {"7.9 % 4", ' ', true, "3"},
        {"7 % 4 * 2", ' ', true, "6"},
        {"6 & 3", ' ', true, "2"},
        {"5 | 2", ' ', true, "7"},
        {"5 ^ 1", ' ', true, "4"},
        {"~0", ' ', true, "-1"},
        {"!0 + 1", ' ', true, "2"},
        {"!5", ' ', false, "0"},
        {"abs -3", ' ', true, "3"},
        {"ceil 1.2", ' ', true, "2"},
        {"sqrt 2", ' ', true, "1.41421"},
        {"pow 2 10", ' ', true, "1024"},
        {"pow 10 20", ' ', true, "1e+20"},
        {"1 / 0", ' ', true, "inf"},
        {"1 || 0 && 0", ' ', true, "1"},
        {"0.5 = 0.50", ' ', true, "1"},
        {"3 >= 3 && 2 <= 1", ' ', false, "0"},
        {"under(1)", ' ', false, "0"},
    };
    for (const ValueCase& c : cases) {
        ReplayExpression expression;
        expression.prepare(c.text, c.joiner);
        bool result = false;
        try {
            result = expression.matches();
        } catch (const std::logic_error& error) {
            ADD_FAILURE() << c.text << ": " << error.what();
            continue;
        }
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(expression.lastResult(), c.result) << c.text;
        ASSERT_FALSE(expression.lastValues().empty()) << c.text;
        EXPECT_EQ(expression.lastValues().front(), c.value) << c.text;
    }
}

TEST(ReplayExpressionTest, HoldsCountEvaluationsPerOccurrence)
{
    // Each hold occurrence counts the matches calls made after tryEvaluate: "skip(3)" needs a
    // count of 4, so it turns true only at the fourth call, and the two occurrences in "[1] >= 2
    // && [1] >= 2" both reach 2 at the second call.
    const std::pair<const char*, std::vector<bool>> cases[] = {
        {"[1] >= 3", {false, false, true, true}},
        {"hold(1) >= 3", {false, false, true, true}},
        {"next(3)", {false, false, true, true}},
        {"skip(3)", {false, false, false, true}},
        {"skip()", {true, true}},
        {"[1] >= 2 && [1] >= 2", {false, true}},
    };
    for (const auto& [text, expected] : cases) {
        ReplayExpression expression;
        expression.prepare(text, ' ');
        ASSERT_TRUE(expression.tryEvaluate()) << text;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(expression.matches(), expected[i]) << text << " evaluation " << i + 1;
    }
}

TEST(ReplayExpressionTest, HoldCountsOnlyTrueConditions)
{
    int value = 0;
    ReplayExpression expression;
    expression.prepare("hold($v) >= 2", ' ');
    expression.addVariable("$v", [&](const std::string&) { return std::to_string(value); });
    ASSERT_TRUE(expression.tryEvaluate());
    // hold counts only evaluations where its argument is true and never counts down: v = 1, 0, 0,
    // 1 gives counts 1, 1, 1, 2, so it turns true at the fourth step and stays true after v
    // returns to 0.
    const std::pair<int, bool> steps[] = {{1, false}, {0, false}, {0, false}, {1, true}, {0, true}};
    for (auto [v, expected] : steps) {
        value = v;
        EXPECT_EQ(expression.matches(), expected) << "value " << v;
    }
}

TEST(ReplayExpressionTest, VariablesAreReadAtEveryEvaluation)
{
    std::string winrate = "0.5";
    std::vector<std::string> asked;
    ReplayExpression expression;
    expression.prepare("$WinRate >= 0.85 || $color == @color", '|');
    // tokenize lowercases "$WinRate", so this callback is found and receives the lowercase name.
    expression.addVariable("$winrate", [&](const std::string& name) {
        asked.push_back(name);
        return winrate;
    });
    expression.addVariable("$color", [](const std::string&) { return std::string("black"); });
    expression.addVariable("@color", [](const std::string&) { return std::string("white"); });
    EXPECT_FALSE(expression.matches());
    winrate = "0.9";
    EXPECT_TRUE(expression.matches());
    // The callback ran once per matches call, so variable values are not kept between evaluations.
    EXPECT_EQ(asked, (std::vector<std::string> {"$winrate", "$winrate"}));
}

TEST(ReplayExpressionTest, PrepareErrors)
{
    // An infix operator with nothing to its left and no prefix form, a sigil with no name after
    // it, and a "##" name are all rejected by prepare with these exact messages.
    const std::pair<const char*, const char*> cases[] = {
        {"= 1", "bad op: no prefix"},
        {"& 1", "bad op: no prefix"},
        {"x $", "bad variable declaration"},
        {"@", "bad variable declaration"},
        {"## > 1", "reserved variable"},
    };
    for (auto [text, message] : cases) {
        ReplayExpression expression;
        try {
            expression.prepare(text, ' ');
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), message) << text;
        }
    }
}

TEST(ReplayExpressionTest, EvaluationErrorsNeverEndTheProgram)
{
    const std::string huge(400, '9');
    // prepare accepts each of these texts, but evaluation throws with the given message; a right
    // operand that truncates to 0, as 0.5, is a remainder by zero.
    const std::pair<std::string, std::string> cases[] = {
        {"1 +", "arguments mismatch"},
        {"* 2", "arguments mismatch"},
        {"2 !== 2", "arguments mismatch"}, // "!==" is never formed: "!=" and a prefix "="
        {"", "expression no output"},
        {"()", "expression no output"},
        {"##ConditionExpression##", "not a number: ##conditionexpression##"},
        {"black + 1", "not a number: black"},
        {"5 % 0", "remainder by zero: 5 % 0"},
        {"5 % 0.5", "remainder by zero: 5 % 0.5"},
        {huge + " > 1", "number out of range: " + huge},
        {"#null", "#null"},
    };
    for (const auto& [text, message] : cases) {
        ReplayExpression expression;
        expression.prepare(text, ' ');
        // The callback throws with its own name, and matches passes that exception on, so the
        // message is "#null".
        expression.addVariable(
            "#null", [](const std::string& name) -> std::string { throw std::invalid_argument(name); });
        try {
            expression.matches();
            ADD_FAILURE() << text << " evaluated";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), message) << text;
        }
        EXPECT_FALSE(expression.tryEvaluate()) << text;
    }
}

TEST(ReplayExpressionTest, MinimumIntegerRemainderOfMinusOneIsAnError)
{
    ReplayExpression expression;
    expression.prepare("$min % $m", ' ');
    // The quotient LLONG_MIN / -1 does not fit in long long, and evaluation reports this case as a
    // remainder overflow naming both operands.
    expression.addVariable("$min", [](const std::string&) { return std::to_string(LLONG_MIN); });
    expression.addVariable("$m", [](const std::string&) { return std::string("-1"); });
    try {
        expression.matches();
        ADD_FAILURE() << "evaluated";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), "remainder overflow: " + std::to_string(LLONG_MIN) + " % -1");
    }
    // Leading whitespace is skipped, a sign is accepted and reading stops at the first character
    // that cannot continue the number: " +12abc" gives 12.
    EXPECT_EQ(readInteger(" +12abc"), 12);
    EXPECT_EQ(readReal("\t-2.5e1x"), -25);
}

TEST(ReplayExpressionTest, AcceptanceClearsEveryHoldCounter)
{
    // Accepting another expression with tryEvaluate resets this expression's counter too, so
    // next(2) needs two more evaluations afterwards.
    ReplayExpression running;
    running.prepare("next(2)", ' ');
    ASSERT_TRUE(running.tryEvaluate());
    EXPECT_FALSE(running.matches());

    ReplayExpression added;
    added.prepare("next(5)", ' ');
    ASSERT_TRUE(added.tryEvaluate());
    EXPECT_FALSE(added.lastResult());
    EXPECT_FALSE(running.matches()) << "the counter of the running expression was not cleared";
    EXPECT_TRUE(running.matches());
}

using ReplayExpressionOutputTest = ReplayOutputFixture;

TEST_F(ReplayExpressionOutputTest, UnderReportsEveryEvaluation)
{
    // Each under() evaluation writes one error line; lines are joined by "\r\n" with none after
    // the last.
    job_level::replayOutput().setLevelEnabled(kLevelError, true);
    ReplayExpression expression;
    expression.prepare("under(1)", ' ');
    EXPECT_FALSE(expression.matches());
    EXPECT_FALSE(expression.matches());
    EXPECT_EQ(console.text(), "[error] under() is not supported now\r\n[error] under() is not supported now");
}

} // namespace
