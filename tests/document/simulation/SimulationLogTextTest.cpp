/*
 * Checks the parsers for simulation log text. These cover letter-number points and bracketed SGF
 * points, "==Name:value" header lines and tag declarations. They also cover simulation lines of
 * the form "(N)colour selection:playouts:(result)". Further tests check the win rule, which
 * depends on the agent name, and nextLower and nextHigher, which step through child values.
 * points() turns parsed moves into "(x,y){annotation}" text so that a whole list can be compared
 * as one string.
 */
#include "document/simulation/SimulationLogText.h"

#include "document/simulation/SimulationNavigation.h"

#include <gtest/gtest.h>

namespace {

std::string points(const std::vector<SimulationMove>& moves)
{
    std::string text;
    for (const SimulationMove& move : moves) {
        text += "(" + std::to_string(move.x) + "," + std::to_string(move.y) + ")";
        if (!move.annotation.empty())
            text += "{" + move.annotation + "}";
    }
    return text;
}

} // namespace

TEST(SimulationLogTextTest, LetterNumberPointsCountRowsFromTheBottom)
{
    struct Case {
        const char* text;
        int size;
        const char* expected;
        const char* rest;
    };
    const Case cases[] = {
        // A1 is the lower-left corner, A<N> the upper-left one (SGF "aa").
        {"A1", 19, "(0,18)", ""},
        {"A19", 19, "(0,0)", ""},
        {"D4 Q16", 19, "(3,15)(15,3)", ""},
        {"J1", 19, "(8,18)", ""}, // no column I
        {"C2E6", 7, "(2,5)(4,1)", ""},
        {"tt D4", 7, "(-1,-1)(3,3)", ""},
        {"c3{C[x]}d4", 7, "(2,4){C[x]}(3,3)", ""},
        // A ":" or "}" inside a value does not end the annotation.
        {"C3{C[a:}b]NV[2]} G7", 7, "(2,4){C[a:}b]NV[2]}(6,0)", ""},
        // Anything else ends the list: I, off-board points, other text.
        {"C3 I4", 7, "(2,4)", "I4"},
        {"C3 H1", 7, "(2,4)", "H1"},
        {"C3 C8", 7, "(2,4)", "C8"},
        {"C3 C0", 7, "(2,4)", "C0"},
        {"C3, D4", 7, "(2,4)", ", D4"},
        {"C3{C[x]", 7, "(2,4)", "{C[x]"},
        {"@0", 7, "", "@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view rest;
        // rest receives the text left unparsed, which is empty when the whole list was read.
        EXPECT_EQ(points(parseLetterNumberMoves(c.text, c.size, &rest)), c.expected);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(SimulationLogTextTest, BracketPointsAreSgfPoints)
{
    // B gives colour 0 and W gives 1. AB[tt] and W[TT] both become passes, while B[zz] lies off a
    // 7-line board and adds no move, leaving 4.
    const auto moves = parseBracketMoves(";B[aa];W[cg] AB[tt] W[TT] B[zz]", 7);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0].colour, 0);
    EXPECT_EQ(std::make_pair(moves[0].x, moves[0].y), std::make_pair(0, 0));
    EXPECT_EQ(moves[1].colour, 1);
    EXPECT_EQ(std::make_pair(moves[1].x, moves[1].y), std::make_pair(2, 6));
    EXPECT_EQ(std::make_pair(moves[2].x, moves[2].y), std::make_pair(-1, -1));
    EXPECT_EQ(moves[3].colour, 1);
    EXPECT_EQ(std::make_pair(moves[3].x, moves[3].y), std::make_pair(-1, -1));
    // A single-letter point yields no move.
    EXPECT_TRUE(parseBracketMoves("B[a]", 7).empty());
}

TEST(SimulationLogTextTest, HeaderLinesAndTagDeclarations)
{
    // Lines not starting with "==" are not headers. Header names match in any case, and a single
    // "=" line is Other.
    EXPECT_FALSE(classifyHeaderLine("(1)BC3:@0:(1)"));
    EXPECT_FALSE(classifyHeaderLine(""));
    EXPECT_EQ(classifyHeaderLine("==played: C3")->kind, HeaderKind::Played);
    EXPECT_EQ(classifyHeaderLine("==PLAYEDSGF:;B[cc]")->kind, HeaderKind::PlayedSgf);
    EXPECT_EQ(classifyHeaderLine("==PlayedSgf:;B[cc]")->text, ";B[cc]");
    EXPECT_EQ(classifyHeaderLine("==Agent:fuego")->text, "fuego");
    EXPECT_EQ(classifyHeaderLine("==BoardSize:7")->kind, HeaderKind::BoardSize);
    EXPECT_EQ(classifyHeaderLine("= any note")->kind, HeaderKind::Other);

    struct Case {
        const char* text;
        const char* id;
        const char* description;
    };
    // The id is the leading uppercase run of the last word before the first ">", and the
    // description is the trimmed text after that ">". Without a ">", or with nothing after it, the
    // id serves as the description.
    const Case cases[] = {
        {" Node value NV> value of the node ", "NV", "value of the node"},
        {" Prior PR", "PR", "PR"}, // no ">": the word is its own description
        {" RAVE>   ", "RAVE", "RAVE"},
        {" A B> x > y", "B", "x > y"},
        {" NV1x> nine", "NV", "nine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto tag = parseTagDeclaration(c.text);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->id, c.id);
        EXPECT_EQ(tag->description, c.description);
    }
    EXPECT_FALSE(parseTagDeclaration(" lower only> x"));
}

TEST(SimulationLogTextTest, SimulationLines)
{
    // "(12)" is the number and W gives colour 1. The braced start annotation may hold ":". The
    // selection is C3 with its annotation, then D4, and on 7 lines C3 is (2,4). Then come the
    // playouts "E5 tt" and the result "0.75".
    auto line = parseSimulationLine("(12)W{C[start: here]}C3{NV[5]}D4:E5 tt:(0.75)", 7);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->number, 12);
    EXPECT_EQ(line->firstColour, 1);
    EXPECT_EQ(line->startAnnotation, "C[start: here]");
    EXPECT_EQ(points(line->selection), "(2,4){NV[5]}(3,3)");
    EXPECT_EQ(line->playouts, "E5 tt");
    EXPECT_EQ(line->result, "0.75");

    // A trailing carriage return is accepted, and "@0" passes through as playout text.
    line = parseSimulationLine("(3)B:@0:(-1)\r", 7);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->firstColour, 0);
    EXPECT_TRUE(line->selection.empty());
    EXPECT_EQ(line->playouts, "@0");
    EXPECT_EQ(line->result, "-1");

    // These lines are rejected because they have a missing or non-numeric count, a count too
    // large, or a result without parentheses. Others lack sections or a colour, play off the
    // board, have junk after the selection, or leave a brace or parenthesis unclosed.
    for (const char* bad : {"", "12)BC3:@0:(1)", "(x)BC3:@0:(1)", "(99999999999)BC3:@0:(1)", "(1)BC3:@0:1",
             "(1)BC3:@0", "(1)BC3", "(1):@0:(1)", "(1)BC9:@0:(1)", "(1)BC3 junk:@0:(1)", "(1)BC3{C[x:@0:(1)",
             "(1)BC3:@0:(1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseSimulationLine(bad, 7));
    }
}

TEST(SimulationLogTextTest, WinRule)
{
    struct Case {
        const char* agent;
        const char* result;
        bool win;
    };
    // For the agent fuego in any case, the result is read as an integer and wins only at 1. Any
    // other agent, including none, wins above 0.5.
    const Case cases[] = {
        {"FUEGO", "1", true},
        {"FUEGO", "0.7", false}, // read as an integer
        {"fuego", "0", false},
        {"Fuego", "-1", false},
        {"other", "0.7", true},
        {"other", "0.5", false},
        {"", "1", true},
        {"fuego2", "0.7", true}, // not fuego: read as a number
        {"other", "junk", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWinningResult(c.agent, c.result), c.win) << c.agent << " " << c.result;
}

TEST(SimulationLogTextTest, StepsThroughValuesInBothDirections)
{
    // Values per child in row order.
    const std::vector<double> values {3, 5, 3, 1, 5};
    // nextLower: equal values forward, then the largest below; from nothing the largest.
    EXPECT_EQ(nextLower(values, -1), 1);
    EXPECT_EQ(nextLower(values, 1), 4);
    EXPECT_EQ(nextLower(values, 4), 0);
    EXPECT_EQ(nextLower(values, 0), 2);
    EXPECT_EQ(nextLower(values, 2), 3);
    EXPECT_EQ(nextLower(values, 3), -1);
    // nextHigher: equal values backward, then the smallest above (the last
    // on ties); from nothing the smallest.
    EXPECT_EQ(nextHigher(values, -1), 3);
    EXPECT_EQ(nextHigher(values, 3), 2);
    EXPECT_EQ(nextHigher(values, 2), 0);
    EXPECT_EQ(nextHigher(values, 0), 4);
    EXPECT_EQ(nextHigher(values, 4), 1);
    EXPECT_EQ(nextHigher(values, 1), -1);
    // An empty list has nothing to step to and gives −1.
    EXPECT_EQ(nextLower({}, -1), -1);
    EXPECT_EQ(nextHigher({}, -1), -1);
}
