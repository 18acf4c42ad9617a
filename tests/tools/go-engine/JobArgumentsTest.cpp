/*
 * Tests parseJobArguments, which turns an argument list of -mode, -conf_str and an optional -seed
 * into a JobArguments. The configuration string is a colon-separated list of KEY=VALUE pairs. It
 * carries a PATH of moves written as ";B[..]" or ";W[..]", an IGNORE point set for the side to
 * move, a node limit, komi, a solver flag and a list of 64-bit cycle keys. Each test gives a fresh
 * JobArguments and error string to the parser. It then checks either the parsed fields, or that
 * parsing failed with a message holding the expected text.
 */
#include "JobArguments.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using go_engine::Colour;
using go_engine::JobArguments;
using go_engine::kPassBit;
using go_engine::kPassPoint;
using go_engine::pointBit;

// Appended after PATH and IGNORE in the first test. The board size of 7 and the node-count control
// are the only values the parser accepts for those keys, as the rejection cases below show.
const std::string kEditorTail
    = ":SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=3000:BOARD_SIZE=7:DO_MCTS_SOLVER=true:KOMI=48.5";

// The smallest accepted command line; the mode is always jlmcts, since any other mode is rejected.
std::vector<std::string> job(const std::string& configuration)
{
    return {"-mode", "jlmcts", "-conf_str", configuration};
}

TEST(JobArgumentsTest, ReadsWhatTheEditorBuilds)
{
    JobArguments parsed;
    std::string error;
    // Each move starts with its own ';', and "@@" stands for a pass. The cycle list holds 0 and
    // the largest 64-bit value, so both ends of the unsigned range are shown to parse.
    ASSERT_TRUE(go_engine::parseJobArguments(job("PATH=;B[DD];W[CE];B[@@]:IGNORE=W[AA][@@][GG]" + kEditorTail
                                                 + ":DO_CHECK_CYCLE=0,18446744073709551615"),
        parsed, error))
        << error;
    ASSERT_EQ(parsed.path.size(), 3u);
    EXPECT_EQ(parsed.path[0].colour, Colour::Black);
    // A point is column + 7 * row, with the first letter the column and the second the row, both
    // counted from 'A': DD gives 3 + 7 * 3 = 24.
    EXPECT_EQ(parsed.path[0].point, 3 + 7 * 3);
    EXPECT_EQ(parsed.path[1].colour, Colour::White);
    EXPECT_EQ(parsed.path[1].point, 2 + 7 * 4);
    EXPECT_EQ(parsed.path[2].point, kPassPoint);
    // The side to move follows from the path: three moves starting with Black leave White to move,
    // which is why the IGNORE entry above starts with W.
    EXPECT_EQ(parsed.toMove(), Colour::White);
    // IGNORE becomes a bitmask. "@@" maps to kPassBit rather than a point bit, and GG is 6 + 7 * 6
    // = 48, the last point.
    EXPECT_EQ(parsed.ignored, pointBit(0) | kPassBit | pointBit(48));
    EXPECT_EQ(parsed.nodeLimit, 3000);
    EXPECT_EQ(parsed.komi, 48.5);
    EXPECT_TRUE(parsed.useSolver);
    EXPECT_EQ(parsed.cycleKeys, (std::vector<std::uint64_t> {0, 18446744073709551615ull}));
    // No -seed option was given, so seed stays empty.
    EXPECT_FALSE(parsed.seed.has_value());
}

TEST(JobArgumentsTest, AcceptedVariants)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int nodeLimit;
        double komi;
        bool useSolver;
        std::size_t pathLength;
    };
    // The first case shows the defaults when the keys are absent: 3000 nodes, komi 48.5 and the
    // solver on. Unknown keys are skipped even when their value holds another '='. Lower-case
    // letters and empty brackets (a pass) are accepted. 10000000 is the largest node limit
    // allowed.
    const Case cases[] = {
        {"empty PATH and defaults", job("PATH="), 3000, 48.5, true, 0},
        {"unknown keys are ignored", job("PATH=;B[AA]:FOO=bar:SIM_MAXNODE_COUNT_LIMIT=2:X=1=2"), 2, 48.5,
            true, 1},
        {"lower-case points and the empty pass", job("PATH=;B[dd];W[]:KOMI=-7.5:DO_MCTS_SOLVER=false"), 3000,
            -7.5, false, 2},
        {"options in any order with a seed",
            {"-seed", "42", "-conf_str", "PATH=;B[GG]:SIM_MAXNODE_COUNT_LIMIT=10000000", "-mode", "jlmcts"},
            10000000, 48.5, true, 1},
    };
    for (const Case& c : cases) {
        JobArguments parsed;
        std::string error;
        // The case name is streamed with the error so a failure points at its case; each case
        // parses into its own fresh JobArguments.
        ASSERT_TRUE(go_engine::parseJobArguments(c.arguments, parsed, error)) << c.name << ": " << error;
        EXPECT_EQ(parsed.nodeLimit, c.nodeLimit) << c.name;
        EXPECT_EQ(parsed.komi, c.komi) << c.name;
        EXPECT_EQ(parsed.useSolver, c.useSolver) << c.name;
        EXPECT_EQ(parsed.path.size(), c.pathLength) << c.name;
    }
}

TEST(JobArgumentsTest, EmptyCycleListAndIgnoreWithoutPoints)
{
    JobArguments parsed;
    std::string error;
    // "IGNORE=B" with no brackets names no points. It passes the side check because an empty PATH
    // leaves Black to move.
    ASSERT_TRUE(go_engine::parseJobArguments(job("PATH=:IGNORE=B:DO_CHECK_CYCLE=:SEED=1"), parsed, error))
        << error;
    EXPECT_EQ(parsed.ignored, 0u);
    // cycleKeys is optional: a missing key leaves it empty, while "DO_CHECK_CYCLE=" with nothing
    // after it gives a present but empty list.
    ASSERT_TRUE(parsed.cycleKeys.has_value());
    EXPECT_TRUE(parsed.cycleKeys->empty());
}

TEST(JobArgumentsTest, RejectsMalformedArgumentsWithAClearMessage)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* messagePart;
    };
    // Messages are matched by substring, so a case may give just the start of its message.
    // Examples: "B[DD]W[CE]" fails because the second move lacks its ';'. HH fails because H is
    // column 7 on a board of columns 0 to 6. IGNORE=B fails after one Black move because White is
    // then to move. "3e3" fails because the limit must be written as a whole number. Empty list
    // items, a trailing comma, signs and 2^64 all fail as cycle keys.
    const Case cases[] = {
        {{}, "-mode jlmcts is missing"},
        {{"-mode", "gtp", "-conf_str", "PATH="}, "-mode must be jlmcts, not \"gtp\""},
        {{"-mode", "jlmcts"}, "-conf_str is missing"},
        {{"-mode", "jlmcts", "-conf_str"}, "-conf_str needs a value"},
        {{"-mode", "jlmcts", "-mode", "jlmcts", "-conf_str", "PATH="}, "-mode is given twice"},
        {{"-mode", "jlmcts", "-conf_str", "PATH=", "-threads", "4"}, "unknown option \"-threads\""},
        {{"-mode", "jlmcts", "-conf_str", "PATH=", "-seed", "-1"}, "-seed must be a whole number"},
        {job("KOMI=7"), "-conf_str has no PATH"},
        {job("PATH=:PATH="), "PATH is given twice"},
        {job("PATH=:NOVALUE"), "\"NOVALUE\" is not KEY=VALUE"},
        {job("PATH=:"), "\"\" is not KEY=VALUE"},
        {job("PATH=;B[DD]W[CE]"), "PATH: expected \";B[..]\" or \";W[..]\" at \"W[CE]\""},
        {job("PATH=;X[DD]"), "PATH: expected"},
        {job("PATH=;B"), "PATH: expected"},
        {job("PATH=;B[HH]"), "\"HH\" is not a point of the 7x7 board"},
        {job("PATH=;B[D]"), "\"D\" is not a point"},
        {job("PATH=;B[DD"), "missing ']'"},
        {job("PATH=;B[DD][EE]"), "a move has one point, not 2"},
        {job("PATH=;B[DD]:IGNORE=B[AA]"), "IGNORE is for B but PATH leaves W to move"},
        {job("PATH=:IGNORE=[AA]"), "IGNORE must start with the letter of the side to move"},
        {job("PATH=:IGNORE=B[AA]x"), "IGNORE: expected \"[..]\" at \"x\""},
        {job("PATH=:IGNORE=B[ZZ]"), "IGNORE: \"ZZ\" is not a point"},
        {job("PATH=:SIM_CONTROL=MAX_TIME"), "SIM_CONTROL must be MAX_NODECOUNT"},
        {job("PATH=:SIM_MAXNODE_COUNT_LIMIT=1"),
            "SIM_MAXNODE_COUNT_LIMIT must be a whole number from 2 to 10000000"},
        {job("PATH=:SIM_MAXNODE_COUNT_LIMIT=10000001"), "SIM_MAXNODE_COUNT_LIMIT must be"},
        {job("PATH=:SIM_MAXNODE_COUNT_LIMIT=3e3"), "SIM_MAXNODE_COUNT_LIMIT must be"},
        {job("PATH=:BOARD_SIZE=9"), "BOARD_SIZE must be 7, not \"9\""},
        {job("PATH=:DO_MCTS_SOLVER=yes"), "DO_MCTS_SOLVER must be true or false"},
        {job("PATH=:KOMI=6,5"), "KOMI must be a decimal number, not \"6,5\""},
        {job("PATH=:KOMI=nan"), "KOMI must be a decimal number"},
        {job("PATH=:DO_CHECK_CYCLE=1,,2"), "DO_CHECK_CYCLE: \"\" is not a position key"},
        {job("PATH=:DO_CHECK_CYCLE=1,"), "the list ends with \",\""},
        {job("PATH=:DO_CHECK_CYCLE=-5"), "\"-5\" is not a position key"},
        {job("PATH=:DO_CHECK_CYCLE=+5"), "\"+5\" is not a position key"},
        {job("PATH=:DO_CHECK_CYCLE=18446744073709551616"), "is not a position key"},
    };
    for (const Case& c : cases) {
        JobArguments parsed;
        std::string error;
        // EXPECT rather than ASSERT, so every case runs even after one fails.
        EXPECT_FALSE(go_engine::parseJobArguments(c.arguments, parsed, error)) << c.messagePart;
        EXPECT_NE(error.find(c.messagePart), std::string::npos)
            << "expected \"" << c.messagePart << "\" in \"" << error << "\"";
    }
}

} // namespace
