/*
 * Tests of the functions that turn the replay node-filter form into an expression string. They
 * check how the preset winrate and proof-number texts are expanded into conditions, and how the
 * included rows are joined, wrapped in parentheses, negated when inverted and placed inside a hold
 * count.
 */
#include "ui/replay/NodeFilterExpression.h"

#include <gtest/gtest.h>

namespace {

// A row that is included, and inverted only when asked.
NodeFilter::Row included(bool inverted = false)
{
    return {true, inverted};
}

} // namespace

TEST(NodeFilterExpressionTest, PresetTextsBecomeTheirConditions)
{
    struct Case {
        const char* text;
        const char* winrate;
    } cases[] = {
        {">=0.85", "$winrate >= 0.85"},
        {">=0.25 && <=0.75", "$winrate >= 0.25 && $winrate <= 0.75"},
        {"<=0.25 || >=0.75", "$winrate <= 0.25 || $winrate >= 0.75"},
        {"> 0.5", "$winrate > 0.5"},
    };
    // Every comparison in the text is prefixed with $winrate, and the && or || between comparisons
    // is kept.
    for (const Case& c : cases)
        EXPECT_EQ(winrateCondition(c.text), c.winrate) << c.text;
    // Pn and P become $proof, Dn and D become $disproof, and the operators and spacing are kept.
    EXPECT_EQ(proofNumberCondition("Pn>=10 && Dn<=5"), "$proof>=10 && $disproof<=5");
    EXPECT_EQ(proofNumberCondition("P==22 || D==3"), "$proof==22 || $disproof==3");
}

TEST(NodeFilterExpressionTest, RowsAreJoinedWrappedAndCounted)
{
    NodeFilter filter;
    EXPECT_EQ(nodeFilterExpression(filter), "true") << "nothing included";

    filter.type = included();
    filter.typeValue = "opponent";
    filter.typeAttribute = "color";
    filter.winrate = included();
    filter.winrateText = ">=0.25 && <=0.75";
    // A winrate condition made of several comparisons is put in parentheses, so the && that joins
    // the rows cannot split it.
    EXPECT_EQ(nodeFilterExpression(filter), "$color != @color && ($winrate >= 0.25 && $winrate <= 0.75)");
    filter.holds = included();
    filter.holdsCount = "500";
    // When holds is included, the whole joined expression is wrapped as hold(...) >= count.
    EXPECT_EQ(nodeFilterExpression(filter),
        "hold($color != @color && ($winrate >= 0.25 && $winrate <= 0.75)) >= 500");

    NodeFilter others;
    others.joiner = "||";
    others.type = included();
    others.typeValue = "black";
    others.typeAttribute = "type";
    others.proofNumbers = included(true);
    others.winner = included();
    others.winnerValue = "white";
    others.hash = included();
    others.hashText = "12345";
    EXPECT_EQ(nodeFilterExpression(others),
        "$type == black || !($proof>=10 && $disproof<=5) || $winvalue == white || $hashkey == 12345");
    others.type.included = false;
    others.proofNumbers.included = false;
    others.winner.inverted = true;
    // An inverted row is put in parentheses and negated even when it is a single comparison.
    EXPECT_EQ(nodeFilterExpression(others), "!($winvalue == white) || $hashkey == 12345");
}
