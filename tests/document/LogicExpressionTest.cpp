#include "document/expression/LogicExpression.h"

#include "document/Preorder.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"

#include <gtest/gtest.h>

namespace {

// Eight nodes in preorder: root, B[cc], W[gg], head, B[gc], W[gd], head, B[cg].
const char* const kFixture
    = "(;GM[1]SZ[9];B[cc]C[Fight here]XV[7][x]ZV[y];W[gg]C[score = 12. ok]"
      "(;B[gc]C[Ko fight]XV[4];W[gd]C[score = 5.]XV[5])(;B[cg]C[score = 4.]XV[4][11]))";

class LogicExpressionTest : public ::testing::Test {
protected:
    LogicExpressionTest() { EXPECT_TRUE(parser.parseSgf(kFixture, root)); }
    // The number of matching nodes, or -1 when the text does not compile.
    int count(const std::string& text)
    {
        if (!expression.compile(text, *root, CodePage::Utf8))
            return -1;
        int matches = 0;
        for (BaseNode* node = root; node; node = preorderNext(node))
            matches += expression.evaluate(*node) ? 1 : 0;
        return matches;
    }
    GoSgfParser parser;
    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    LogicExpression expression;
};

} // namespace

TEST_F(LogicExpressionTest, TermsAndOperatorsOnTheFixture)
{
    const std::pair<const char*, int> cases[] = {
        {"\"fight\"", 1}, // containment is exact: "Fight here" does not count
        {"\"Fight\"", 1},
        {"\"score = 5.\"", 1},
        {"XV[0] == 7", 1},
        {"XV.eq(\"x\")", 1},
        {"XV[1].eq(\"x\")", 1},
        {"XV.find(\"1\")", 1},
        {"XV[0] > 4 && XV[0] < 8", 2},
        {"XV[0] >= -1", 4}, // unary minus after ">="; an absent tag compares false
        {"-XV[0] == -7", 1},
        {"XV[1] == ZV[0]", 1}, // two non-numbers both read as 0
        {"XV[0].sub(0,1).eq(\"7\")", 1},
        {"XV[1].sub(1, 1).eq(\"1\")", 1},
        {"XV.sub(0,1).eq(\"1\")", 1}, // every element of a list is cut
        {"XV[0].sub(5,2) == 7", 0},
        {"!\"Ko\"", 7},
        {"!!\"Ko\"", 1}, // a double negation cancels
        {"\"Ko\" == \"score\"", 4}, // Booleans compare too
        {"(XV[0] == 4 || XV[0] == 5) && \"score\"", 2},
        {"{XV[0] == 4}", 2},
        {"1 + 2 == 3", 8},
        {"(1 + 2).eq(\"3.000000\")", 8}, // arithmetic gives six decimals
        {"1.5 + 1 == 2.5", 8},
        {"1 / 4 == 0.25", 8},
        {"2 * (-3) == -6", 8},
        {"2 + (-3) * 4 == -10", 8},
        {"7 % 3 == 1", 8},
        {"6 % 3 == 0", 8}, // the remainder of real division
        {"2 % 3 == 2", 8},
        {"7 % (-3) == 1", 8}, // a negative right operand neither loops nor fails
        {"-7 % 3 == -1", 8},
        {"1 / 0 == 0", 0}, // division by zero gives the empty text: no match
        {"5 % 0 < 1", 0},
        {"XV.it(4) && \"score\"", 1},
        {"XV[1].it(11)", 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(count(text), expected) << text << ": " << expression.message();
}

TEST_F(LogicExpressionTest, MalformedExpressionsSayWhy)
{
    const std::pair<const char*, const char*> cases[] = {
        {"XV == 7", "Result Type Should be boolean! Please check your expression."},
        {"XV", "Result Type Should be boolean! Please check your expression."},
        {"1 + 2", "Result Type Should be boolean! Please check your expression."},
        {"", "Result Type Should be boolean! Please check your expression."},
        {"XV[0] > -1", "Syntax Error!"}, // a binary minus after a single ">" lacks an operand
        {"1 +", "Syntax Error!"},
        {"2 * -3 == -6", "Syntax Error!"}, // so is a minus after "*"
        {"xv[0] == 1", "Tag Format: TAGNAME; TAGNAME should be all uppercase letters."},
        {"\"\"", "Comment Format: \"STRING\"; STRING can't be empty!"},
        {"(\"Ko\"", "Parentheses doesn't match!"},
        {"(\"Ko\"]", "Parentheses doesn't match!"},
        {"\"Ko\")", "Parentheses doesn't match!"},
        {"\"Ko", "QuoteMark doesn't match!"},
        {"XV ZV", "Syntax error At:XV ZV\n(Unknown expression use.)"},
        {"1.2.3 == 1", "Syntax error At:1.2.3\n(Unknown expression use.)"},
        {"XV[] == 1", "GetIndex Format: [INDEX]; INDEX can't be empty!"},
        {"XV[a] == 1", "GetIndex Format: [INDEX]; INDEX should be positive integer!"},
        {"XV.eq(\"\")", "Equal Format: .eq(\"STRING\"); STRING can't be empty!"},
        {"XV.eq(x)", "Equal Format: .eq(\"STRING\")"},
        {"XV.find(\"\")", "Find Format: .find(\"STRING\"); STRING can't be empty!"},
        {"XV[0].sub(0,0).eq(\"7\")", "Sub Format: .sub(START,LENGTH); LENGTH should > 0!"},
        {"XV[0].sub(a,1).eq(\"7\")",
            "Sub Format: .sub(START,LENGTH); START and LENGTH should be positive integer!"},
        {"XV[0].sub(0).eq(\"7\")", "Sub Format: .sub(START,LENGTH)"},
        {"XV.it(a)", "Tag Iterator Format: NAME.it(NUMBER) or NAME.it(); NUMBER should be integer!"},
        {"\"Ko\".it(3)",
            "Tag Iterator Format: NAME[INDEX].it(NUMBER) or NAME[INDEX].it() or NAME.it(NUMBER) or "
            "NAME.it()"},
        {"\"score = %y%.\"",
            "Comment Iterator Format: \"NAME = %NUMBER%.\" or \"NAME = %%.\" or \"NAME = "
            "%x%.\"; NUMBER should be integer!"},
        {"XV.it(4) || \"Ko\"", "One LogicExpression if have Iterator function can only use AND operators"},
        {"XV.it(4) && ZV.it(3)", "One LogicExpression should only have one Iterator function"},
        {"!XV.it(4)", "Iterator function can't use NOT operators"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(count(text), -1) << text;
        EXPECT_EQ(expression.message(), message) << text;
        EXPECT_FALSE(expression.hasIterator()) << text;
        EXPECT_FALSE(expression.evaluate(*root)) << text; // nothing compiled is left behind
    }
}

TEST_F(LogicExpressionTest, NestingIsBounded)
{
    const auto nested
        = [](int depth) { return std::string(depth, '(') + "1 == 1" + std::string(depth, ')'); };
    EXPECT_EQ(count(nested(ExpressionCompiler::kMaxDepth)), 8);
    EXPECT_EQ(count(nested(100000)), -1);
    EXPECT_EQ(expression.message(), "Parentheses nest too deeply!");
}

TEST_F(LogicExpressionTest, DivisionsByZeroAreCountedPerNode)
{
    EXPECT_EQ(count("XV[0] / (XV[0] - 4) > 0"), 2); // 7 / 3 and 5 / 1; the two 4s divide by zero
    EXPECT_EQ(expression.divisionsByZero(), 2);
    EXPECT_EQ(count("XV[0] == 7"), 1);
    EXPECT_EQ(expression.divisionsByZero(), 0);
}

TEST_F(LogicExpressionTest, IteratorsTakeTheirNumberFromTheTextOrTheReferenceNode)
{
    BaseNode* gd = root->down->down->down->down->down; // W[gd], XV[5], "score = 5."
    ASSERT_TRUE(expression.compile("XV.it()", *gd, CodePage::Utf8));
    EXPECT_EQ(expression.iterator()->number(), 5);
    EXPECT_EQ(expression.iterator()->iteratorText(expression.iterator()->writtenNumber()), ".it()");
    ASSERT_TRUE(expression.compile("\"score = %x%.\"", *gd, CodePage::Utf8));
    OperationalIteratorFunction& iterator = *expression.iterator();
    EXPECT_EQ(iterator.number(), 5);
    EXPECT_EQ(iterator.iteratorText("12"), "\"score = %12%.\"");
    EXPECT_TRUE(expression.evaluate(*gd));
    iterator.setNumber(12);
    EXPECT_FALSE(expression.evaluate(*gd));
    EXPECT_TRUE(expression.evaluate(*root->down->down)); // "score = 12. ok"
    EXPECT_EQ(iterator.valueOf(*root->down->down), 12);
    EXPECT_EQ(iterator.valueOf(*root->down), std::nullopt);
    ASSERT_TRUE(expression.compile("\"score = %%.\"", *root, CodePage::Utf8));
    EXPECT_EQ(expression.iterator()->number(), 0); // the root's comment has no number
}

TEST_F(LogicExpressionTest, ContainmentRespectsDoubleByteCharacters)
{
    // Big5 許 is B3 5C: its second byte is a backslash.
    const std::string text = "(;GM[1]CA[Big5];B[aa]C[\xB3\\];W[bb]C[a\\\\b])";
    clearTree(root);
    ASSERT_TRUE(parser.parseSgf(text, root));
    const std::string backslash = "\"\\\\\"";
    ASSERT_TRUE(expression.compile(backslash, *root, CodePage::Big5));
    EXPECT_FALSE(expression.evaluate(*root->down));
    EXPECT_TRUE(expression.evaluate(*root->down->down));
    ASSERT_TRUE(expression.compile("\"\xB3\\\"", *root, CodePage::Big5));
    EXPECT_TRUE(expression.evaluate(*root->down));
}

// The worker filter's path: names of a table instead of a node's tags, each
// read as one text.
TEST(LogicExpressionOverTables, NamesReadAsOneTextAndCommentsHaveNoValue)
{
    const VariableTable quad {{"WID", "7"}, {"OS", "Linux 6.1"}, {"CORE", "4"}, {"VM", "No"}};
    const VariableTable pair {{"WID", "12"}, {"OS", "Windows"}, {"CORE", "2"}, {"VM", "Yes"}};
    const VariableTable bare {{"WID", "3"}};
    const std::pair<const char*, std::vector<bool>> cases[] = {
        {"WID == 7", {true, false, false}}, {"CORE >= 2 && VM.eq(\"No\")", {true, false, false}},
        {"OS.find(\"Win\") || WID < 5", {false, true, true}},
        {"OS.sub(0,5).eq(\"Linux\")", {true, false, false}},
        {"!OS.eq(\"Windows\")", {true, false, true}}, // a missing name is the empty text
        {"CORE * 2 == 8", {true, false, false}},
        {"DES == 0", {false, false, false}}, // empty texts compare false
    };
    LogicExpression expression;
    for (const auto& [text, expected] : cases) {
        ASSERT_TRUE(expression.compile(text, quad, CodePage::Utf8)) << text << ": " << expression.message();
        EXPECT_EQ((std::vector<bool> {
                      expression.evaluate(quad), expression.evaluate(pair), expression.evaluate(bare)}),
            expected)
            << text;
    }
    // A table has no comment: a comment term gives no value and the text no Boolean.
    EXPECT_FALSE(expression.compile("\"Linux\"", quad, CodePage::Utf8));
    EXPECT_EQ(expression.message(), "Result Type Should be boolean! Please check your expression.");
    // A name is one text, not a list: it is not indexed, and alone it is no Boolean.
    EXPECT_FALSE(expression.compile("OS[0].eq(\"Linux 6.1\")", quad, CodePage::Utf8));
    EXPECT_FALSE(expression.compile("OS", quad, CodePage::Utf8));
    EXPECT_EQ(expression.message(), "Result Type Should be boolean! Please check your expression.");
    EXPECT_FALSE(expression.compile("WID ==", quad, CodePage::Utf8));
    EXPECT_FALSE(expression.evaluate(quad)); // nothing compiled matches nothing
}
