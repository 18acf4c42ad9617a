/*
 * Unit tests of the loop-record helpers, run on plain values without a database. They cover
 * reading and writing ';'-ended key lists, merging a stored list with newly reported keys,
 * deciding what a loop report records, splitting graph-history records, and recognising engine job
 * arguments. Most tests run a table of cases and name the failing input in the message.
 */
#include "joblevel/LoopRecords.h"

#include "base/DebugConsole.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::uint64_t>;

TEST(LoopRecordsTest, LoopListsAreKeysEachOnce)
{
    struct Case {
        const char* text;
        Keys keys;
    };
    // Traced: "123;;456;" gives only 123, because the empty piece stops the list.
    // "x;5;-1;18446744073709551616;6;" gives 5 and 6: a non-number, a negative and a value one
    // past the 64-bit maximum are skipped without ending the list. The final ';' is optional, and
    // a repeated key is kept once, in first-seen order.
    const Case cases[] = {
        {"", {}},
        {"123;456;", {123, 456}},
        {"123;456", {123, 456}},
        {"123;;456;", {123}}, // an empty piece ends the list
        {"123;123;7;", {123, 7}},
        {"18446744073709551615;", {18446744073709551615u}},
        {"x;5;-1;18446744073709551616;6;", {5, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(job_level::parseLoopList(c.text), c.keys) << c.text;
    // Writing puts ';' after every key, the last one included, and writes nothing for an empty
    // list.
    EXPECT_EQ(job_level::writeLoopList({123, 456}), "123;456;");
    EXPECT_EQ(job_level::writeLoopList({}), "");
}

TEST(LoopRecordsTest, StoringAListKeepsOldKeysFirstAndNeverTwice)
{
    // Traced: the old list {1,2,3} loses the reported 2 to give {1,3}, then the reported {2,4}
    // follow, then the optional extra key. 5 is appended, 4 is already present and is not
    // repeated, and {7,7} plus 7 collapse to {7}.
    EXPECT_EQ(job_level::mergeLoopList({1, 2, 3}, {2, 4}, std::nullopt), (Keys {1, 3, 2, 4}));
    EXPECT_EQ(job_level::mergeLoopList({1, 2, 3}, {2, 4}, 5), (Keys {1, 3, 2, 4, 5}));
    EXPECT_EQ(job_level::mergeLoopList({1}, {2, 4}, 4), (Keys {1, 2, 4}));
    EXPECT_EQ(job_level::mergeLoopList({}, {7, 7}, 7), (Keys {7}));
}

TEST(LoopRecordsTest, WhatALoopRecords)
{
    struct Case {
        const char* name;
        int points, depth, childValue;
        bool startsWithChild;
        std::optional<job_level::LoopRecordPlan> plan;
    };
    using Plan = job_level::LoopRecordPlan;
    // Read with the case names: no plan for a single point or for an undecided child (value 0).
    // The child is deepened for depths 3 and 5 and in the two-point case, but not for four points
    // of depth 1.
    const Case cases[] = {
        {"a loop of one point records nothing", 1, 3, 2, true, std::nullopt},
        {"nor does a loop when the child is undecided", 4, 3, 0, true, std::nullopt},
        {"4 points of depth 3 from the child: deepened, three positions and the base key", 4, 3, 2, true,
            Plan {true, 1, 3, true, true}},
        {"4 points of depth 1 not from the child: the position after three points, at the job's node", 4, 1,
            1, false, Plan {false, 3, 3, false, false}},
        {"4 points of depth 1 from the child: at the child, no base key", 4, 1, 2, true,
            Plan {false, 3, 3, true, false}},
        {"a deep loop not from the child deepens the child all the same", 3, 5, 2, false,
            Plan {true, 1, 2, false, false}},
        {"the third pass: two points of depth 1", 2, 1, 1, true, Plan {true, 1, 1, true, true}},
    };
    for (const Case& c : cases) {
        const auto plan = job_level::planLoopRecord(c.points, c.depth, c.childValue, c.startsWithChild);
        // ASSERT ends the test on the first mismatch, because the field checks below would
        // otherwise dereference an empty optional.
        ASSERT_EQ(plan.has_value(), c.plan.has_value()) << c.name;
        if (!plan)
            continue;
        EXPECT_EQ(plan->deepenChild, c.plan->deepenChild) << c.name;
        EXPECT_EQ(plan->firstPrefix, c.plan->firstPrefix) << c.name;
        EXPECT_EQ(plan->lastPrefix, c.plan->lastPrefix) << c.name;
        EXPECT_EQ(plan->childIsTarget, c.plan->childIsTarget) << c.name;
        EXPECT_EQ(plan->addBaseKey, c.plan->addBaseKey) << c.name;
    }
}

TEST(LoopRecordsTest, GraphHistoryRecords)
{
    using Record = job_level::GraphHistoryRecord;
    // Each braced group gives three fields split at its last two semicolons, so the first field
    // may hold ';' itself; "{a;;}" gives two empty trailing fields.
    EXPECT_EQ(job_level::parseGraphHistoryRecords(
                  "{-mode jlmcts -conf_str PATH=;B[DD];W[CE]:IGNORE=B[CC];(0,5,5)(1,4,6);12 34}{a;;}"),
        (std::vector<Record> {
            {"-mode jlmcts -conf_str PATH=;B[DD];W[CE]:IGNORE=B[CC]", "(0,5,5)(1,4,6)", "12 34"},
            {"a", "", ""}}));
    EXPECT_TRUE(job_level::parseGraphHistoryRecords("").empty());

    struct Capture : DebugOutput {
        void write(const std::string& text) override { this->text += text; }
        void saveText(const std::string&) override { }
        std::string text;
    } console;
    debugConsole().attachOutput(&console);
    // A bad group ends parsing. Records before it are kept ({x} after one good record leaves 1),
    // while an unclosed brace or leading text leaves none, and a "cannot be read" message goes to
    // the console.
    EXPECT_EQ(job_level::parseGraphHistoryRecords("{a;b;c}{x}{d;e;f}").size(), 1u);
    EXPECT_EQ(job_level::parseGraphHistoryRecords("{a;b;c").size(), 0u);
    EXPECT_EQ(job_level::parseGraphHistoryRecords("junk{a;b;c}").size(), 0u);
    debugConsole().detachOutput();
    EXPECT_NE(console.text.find("cannot be read"), std::string::npos);
}

TEST(LoopRecordsTest, OnlyEngineJobArgumentsAreSent)
{
    // Only a jlmcts-mode argument with a PATH= value passes. The rejected inputs show that an
    // empty value, an extra option, quotes, another mode, a newline or an unrelated command each
    // fail.
    EXPECT_TRUE(job_level::isEngineJobArgument("-mode jlmcts -conf_str PATH=;B[DD]:IGNORE=W[CC][@@]"));
    for (const char* bad : {"", "-mode jlmcts -conf_str ", "-mode jlmcts -conf_str PATH=;B[DD] -seed 1",
             "-mode jlmcts -conf_str PATH='x'", "-mode other -conf_str PATH=", "-mode jlmcts -conf_str P\nX",
             "rm -rf /"})
        EXPECT_FALSE(job_level::isEngineJobArgument(bad)) << bad;
}

} // namespace
