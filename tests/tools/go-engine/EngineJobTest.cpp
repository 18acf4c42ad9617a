/*
 * Runs the engine's job entry point go_engine::runEngine in process with argument lists. Each test
 * reads the single answer line as the editor reads it: the move, the win tags, the legal-move
 * bitmaps, the loop, the relevance zones and the cycle check, plus the messages for bad jobs.
 * Positions are drawn with Diagram and turned into PATH text, and kEditorTail adds the search
 * limit, board size, solver switch and komi. editorKey computes position keys through the editor's
 * own game tree and PositionKeyCalculator, so DO_CHECK_CYCLE compares keys as the editor computes
 * them.
 */
#include "EngineJob.h"

#include "Diagram.h"
#include "LoopReport.h"
#include "board/PositionKeyCalculator.h"
#include "record/GameTree.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

using go_engine::Bitboard;
using go_engine::Colour;
using go_engine::kPassBit;
using go_engine_test::pathTo;
using go_engine_test::pointsMarked;
using go_engine_test::Rows;

// Appended to every job. Tests that change one field cut the tail at that field's name with
// substr(find), which also drops every field after it.
const std::string kEditorTail
    = ":SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=3000:BOARD_SIZE=7:DO_MCTS_SOLVER=true:KOMI=48.5";

// Black to move; taking the white stone at A1 (from B[AB]) leaves a board on
// which White can never play: a proven win. Every other empty point is an eye.
const Rows kCapture = {"OX.X.X.", ".XXXXXX", "XX.X.X.", "XXXXXXX", ".X.X.X.", "XXXXXXX", ".X.X.X."};
// White's corner group has two eyes: Black can never own the whole board.
const Rows kWhiteLives = {".O.OX..", "OOOOX..", "XXXXX..", ".......", ".......", ".......", "......."};

struct RunOutput {
    int status = 0;
    std::string out;
    std::string err;
};

// Captures the engine's two output streams as strings, together with its return status.
RunOutput runEngine(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    RunOutput result;
    result.status = go_engine::runEngine(arguments, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Expects status 0, nothing on the error stream and exactly one line ending in a newline. Returns
// that line without the newline.
std::string answerTo(const std::string& configuration, std::uint64_t seed = 1)
{
    RunOutput run = runEngine({"-mode", "jlmcts", "-conf_str", configuration, "-seed", std::to_string(seed)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(!run.out.empty() && run.out.back() == '\n' && run.out.find('\n') == run.out.size() - 1)
        << run.out;
    return run.out.substr(0, run.out.find('\n'));
}

// The editor's reading of a result line: character 0 the colour, characters
// 2 and 3 the point (x = letter - 'A', '@' giving -1), and each tag's value
// the text between the first "[" after its name and the next "]".
struct EditorReading {
    char colour = 0;
    int x = 0;
    int y = 0;
    // Matches the first occurrence of name anywhere in rest, so the result depends on where a tag
    // name first appears in the line.
    std::optional<std::string> tag(const std::string& name) const
    {
        std::size_t at = rest.find(name);
        if (at == std::string::npos)
            return std::nullopt;
        std::size_t open = rest.find('[', at + name.size());
        std::size_t close = rest.find(']', open);
        return rest.substr(open + 1, close - open - 1);
    }
    // The child's value as the editor stores it: 0 undecided, 1 Black wins, 2 White wins.
    int childValue() const
    {
        // A line without CWIN reads as undecided.
        std::string value = tag("CWIN").value_or("0");
        if (value == "0")
            return 0;
        // CWIN[1] means the side that moved wins, and any other non-zero value means it loses. For
        // example, W with CWIN[1] gives 2 (White), and W with CWIN[2] gives 1 (Black).
        return (colour == 'W') == (value == "1") ? 2 : 1;
    }
    std::string rest;
};

EditorReading readAsTheEditorDoes(const std::string& line)
{
    EditorReading reading;
    // Fixed columns: in "B[DD] ..." index 1 is "[" and index 4 is "]", so rest starts at that "]".
    // A pass "@@" reads as x = y = -1.
    reading.colour = line[0];
    reading.x = line[2] - 'A';
    reading.y = line[3] - 'A';
    reading.rest = line.substr(4);
    return reading;
}

Bitboard bitOf(const EditorReading& reading)
{
    // A pass maps to kPassBit, and a point maps to the bit of x + 7 * y on the 7x7 board.
    return reading.x < 0 ? kPassBit : go_engine::pointBit(reading.x + 7 * reading.y);
}

TEST(EngineJobTest, AnswersKnownPositions)
{
    // The empty points of kCapture are where Black may play before the capture.
    const Bitboard captureEmpty = pointsMarked(kCapture, '.');
    // Lists every empty point of kCapture except CA, plus the pass, so CA is Black's only move
    // left.
    const std::string allButCA = "IGNORE=B[AB][EA][GA][CC][EC][GC][AE][CE][EE][GE][AG][CG][EG][GG][@@]";
    struct Case {
        const char* name;
        std::string configuration;
        std::string move; // "" when any move may do
        std::string notMove;
        int childValue; // as the editor stores it
        const char* last;
        // legalHere is checked against CLEGALBITMAP and legalAfter against RLEGALBITMAP; nullopt
        // skips the check.
        std::optional<Bitboard> legalHere;
        std::optional<Bitboard> legalAfter;
    };
    // With a lone Black stone owning all 49 points, komi 48.5 gives Black the win and komi 49
    // gives it to White. After the game ends, both bitmaps must be empty.
    const Case cases[] = {
        {"taking the last White stone is a proven win",
            "PATH=" + pathTo(kCapture, Colour::Black) + kEditorTail, "AB", "", 1, "0",
            captureEmpty | kPassBit, kPassBit},
        {"with the capture ignored Black still wins by another move first",
            "PATH=" + pathTo(kCapture, Colour::Black) + ":IGNORE=B[AB]" + kEditorTail, "", "AB", 1, "0",
            captureEmpty | kPassBit, std::nullopt},
        {"one move left after IGNORE is returned with LAST[1]",
            "PATH=" + pathTo(kCapture, Colour::Black) + ":" + allButCA + kEditorTail, "CA", "", 1, "1",
            std::nullopt, kPassBit},
        {"every legal move ignored: a pass with LAST[1]",
            "PATH=" + pathTo(kCapture, Colour::Black) + ":" + allButCA + "[CA]" + kEditorTail, "@@", "", 2,
            "1", captureEmpty | kPassBit, kPassBit},
        {"a living White group is a proven loss for Black",
            "PATH=" + pathTo(kWhiteLives, Colour::Black) + kEditorTail, "", "", 2, "0",
            (pointsMarked(kWhiteLives, '.') & ~(go_engine::pointBit(0) | go_engine::pointBit(2))) | kPassBit,
            std::nullopt},
        {"and a proven win for White to move", "PATH=" + pathTo(kWhiteLives, Colour::White) + kEditorTail, "",
            "", 2, "0", pointsMarked(kWhiteLives, '.') | kPassBit, std::nullopt},
        {"after two passes the game is over: one Black stone owns the board",
            "PATH=;B[DD];W[@@];B[@@]" + kEditorTail, "@@", "", 1, "1", 0, 0},
        {"and is scored with the komi: 49 is not more than 49",
            "PATH=;B[DD];W[@@];B[@@]" + kEditorTail.substr(0, kEditorTail.find(":KOMI")) + ":KOMI=49", "@@",
            "", 2, "1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line = answerTo(c.configuration);
        EditorReading reading = readAsTheEditorDoes(line);
        if (!c.move.empty()) {
            EXPECT_EQ(line.substr(2, 2), c.move) << line;
        }
        if (!c.notMove.empty()) {
            EXPECT_NE(line.substr(2, 2), c.notMove) << line;
        }
        EXPECT_EQ(reading.childValue(), c.childValue) << line;
        // An undecided answer may carry any WR, since it is compared with itself. A decided one
        // must show 1.0000 when the mover is the winner and 0.0000 otherwise.
        EXPECT_EQ(reading.tag("WR"),
            c.childValue == 0 ? reading.tag("WR")
                              : std::optional<std::string>(
                                  (c.childValue == 1) == (reading.colour == 'B') ? "1.0000" : "0.0000"))
            << line;
        EXPECT_EQ(reading.tag("LAST"), c.last) << line;
        // CLEGALBITMAP is taken to be present, and it holds a decimal mask.
        Bitboard legalHere = std::stoull(*reading.tag("CLEGALBITMAP"));
        if (c.legalHere) {
            EXPECT_EQ(legalHere, *c.legalHere) << line;
        }
        if (c.legalAfter) {
            EXPECT_EQ(std::stoull(*reading.tag("RLEGALBITMAP")), *c.legalAfter) << line;
        }
        // When some move is legal, the answer's own bit, or kPassBit for a pass, must be among
        // them.
        if (legalHere != 0) {
            EXPECT_NE(legalHere & bitOf(reading), 0u) << "the move must be legal: " << line;
        }
    }
}

// Reads the line exactly as the engine promises to write it; returns whether
// it matched and whether a HAS_CYCLE tag ended it.
bool hasExactFormat(const std::string& line, bool& hasCycleTag)
{
    // at is the read position. Each matcher advances it past what it accepts and returns false on
    // a mismatch, and the && chains stop at the first failure.
    std::size_t at = 0;
    auto literal = [&](std::string_view text) {
        if (line.compare(at, text.size(), text) != 0)
            return false;
        at += text.size();
        return true;
    };
    // On a mismatch, at is left on the first character that failed, after any that matched.
    auto charsFrom = [&](std::string_view allowed, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, ++at) {
            if (at >= line.size() || allowed.find(line[at]) == std::string_view::npos)
                return false;
        }
        return true;
    };
    // Accepts one or more digits, with no leading zero unless the number is just "0".
    auto decimal = [&] {
        std::size_t start = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            ++at;
        return at > start && (line[start] != '0' || at == start + 1);
    };
    const std::string_view digits = "0123456789";
    // literal does not advance on failure, so the two-letter alternative starts where "@@" was
    // tried.
    bool move
        = charsFrom("BW", 1) && literal("[") && (literal("@@") || charsFrom("ABCDEFG", 2)) && literal("]");
    // The five tags are mandatory and in this order. WR is one digit 0 or 1, a dot and four
    // digits.
    bool tags = literal(" WR[") && charsFrom("01", 1) && literal(".") && charsFrom(digits, 4)
        && literal("] CWIN[") && charsFrom("012", 1) && literal("] LAST[") && charsFrom("01", 1)
        && literal("] CLEGALBITMAP[") && decimal() && literal("] RLEGALBITMAP[") && decimal() && literal("]");
    // The optional LOOP tag holds at least four point letters, then any further pairs, then a
    // decimal, as in "@@@@1".
    if (literal(" LOOP[")) {
        tags = tags && charsFrom("@ABCDEFG", 4);
        while (charsFrom("@ABCDEFG", 2)) { }
        tags = tags && decimal() && literal("]");
    }
    // Each zone tag is optional, but when present they come in this order.
    for (const char* zone : {" RRZONEBITMAP[", " CRZONEBITMAP["})
        if (literal(zone))
            tags = tags && decimal() && literal("]");
    hasCycleTag = literal(" HAS_CYCLE[") && (literal("TRUE]") || literal("FALSE]"));
    // The match fails if anything follows the last accepted tag.
    return move && tags && at == line.size();
}

TEST(EngineJobTest, LineFormatIsExact)
{
    const std::string configurations[] = {
        "PATH=" + kEditorTail,
        "PATH=;B[DD];W[CE]:IGNORE=B[CC][DC][@@]" + kEditorTail,
        "PATH=;B[DD];W[CE];B[@@]" + kEditorTail + ":DO_CHECK_CYCLE=1,2,3",
        "PATH=" + pathTo(kCapture, Colour::Black) + kEditorTail + ":DO_CHECK_CYCLE=7",
        "PATH=;B[DD];W[@@];B[@@]" + kEditorTail + ":DO_CHECK_CYCLE=1",
        "PATH=" + pathTo(kWhiteLives, Colour::Black) + kEditorTail,
    };
    for (const std::string& configuration : configurations) {
        std::string line = answerTo(configuration);
        bool hasCycleTag = false;
        EXPECT_TRUE(hasExactFormat(line, hasCycleTag)) << line;
        // HAS_CYCLE must appear exactly when the job asked for DO_CHECK_CYCLE.
        EXPECT_EQ(configuration.find("DO_CHECK_CYCLE") != std::string::npos, hasCycleTag) << line;
        // The legal bitmap never sets a bit from 50 up.
        EXPECT_LT(std::stoull(*readAsTheEditorDoes(line).tag("CLEGALBITMAP")), 1ull << 50) << line;
    }
    // After one Black move the answer is White's.
    EXPECT_EQ(answerTo("PATH=;B[DD]" + kEditorTail)[0], 'W');
}

TEST(EngineJobTest, LoopsAreTheCyclesOfPassesThatTheKeysShow)
{
    using go_engine::PathMove;
    const PathMove blackPass {Colour::Black, go_engine::kPassPoint};
    const PathMove whitePass {Colour::White, go_engine::kPassPoint};
    const PathMove d4 {Colour::Black, go_engine_test::pointAt(3, 3)};
    const PathMove c5 {Colour::White, go_engine_test::pointAt(2, 4)};
    struct Case {
        const char* name;
        std::vector<PathMove> path;
        PathMove answer;
        std::optional<std::string> loop;
    };
    // Each case names the loop text loopClosedBy must give for the answer after the path, or
    // nullopt when it closes none.
    const Case cases[] = {
        {"a third pass returns to the position after the first", {d4, whitePass, blackPass}, whitePass,
            "@@@@1"},
        {"the nearest repeated position closes the loop", {d4, whitePass, blackPass, whitePass}, blackPass,
            "@@@@1"},
        {"two passes do not repeat a position", {d4, c5, blackPass}, whitePass, std::nullopt},
        {"a stone never brings a key back", {blackPass, whitePass}, d4, std::nullopt},
        {"nor does a pass after a stone", {d4, c5}, blackPass, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(go_engine::loopClosedBy(c.path, c.answer), c.loop) << c.name;

    // The answer of a finished game closes the loop: the editor's tree has the
    // position after the third pass already, two moves up.
    const std::string line = answerTo("PATH=;B[DD];W[@@];B[@@]" + kEditorTail);
    // The tree's path plus the engine's pass closes the same loop as the first case above.
    EXPECT_EQ(readAsTheEditorDoes(line).tag("LOOP"), "@@@@1") << line;
    EXPECT_EQ(readAsTheEditorDoes(answerTo("PATH=;B[DD];W[CE]" + kEditorTail)).tag("LOOP"), std::nullopt);
}

TEST(EngineJobTest, RelevanceZonesOnlyWhereTheBoardProvesWhitesWin)
{
    // White's living group with its two eyes.
    const Bitboard zone = pointsMarked(kWhiteLives, 'O') | go_engine::pointBit(0) | go_engine::pointBit(2);
    const std::string lives = "PATH=" + pathTo(kWhiteLives, Colour::Black);
    EditorReading reading = readAsTheEditorDoes(answerTo(lives + kEditorTail));
    EXPECT_EQ(reading.tag("RRZONEBITMAP"), std::to_string(zone)) << reading.rest;
    EXPECT_EQ(reading.tag("CRZONEBITMAP"), std::to_string(zone)) << reading.rest;
    // Without the komi that one living group settles, and without a living
    // White group, the board proves nothing.
    reading
        = readAsTheEditorDoes(answerTo(lives + kEditorTail.substr(0, kEditorTail.find(":KOMI")) + ":KOMI=0"));
    EXPECT_EQ(reading.tag("RRZONEBITMAP"), std::nullopt) << reading.rest;
    EXPECT_EQ(reading.tag("CRZONEBITMAP"), std::nullopt) << reading.rest;
    reading = readAsTheEditorDoes(answerTo("PATH=;B[DD];W[CE]" + kEditorTail));
    EXPECT_EQ(reading.tag("RRZONEBITMAP"), std::nullopt) << reading.rest;
    EXPECT_EQ(reading.tag("CRZONEBITMAP"), std::nullopt) << reading.rest;
}

TEST(EngineJobTest, IgnoredMovesAreNeverReturned)
{
    // On an open board with a strong first choice taken away, over several seeds.
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        // IGNORE takes away the eight points around DD and the pass. This job carries no
        // kEditorTail, only a node limit of 300.
        std::string line = answerTo(
            "PATH=;B[DD]:IGNORE=W[CC][DC][EC][CD][ED][CE][DE][EE][@@]:SIM_MAXNODE_COUNT_LIMIT=300", seed);
        // The 'i' marks are the same eight points as the IGNORE list.
        Bitboard ignored
            = pointsMarked({".......", ".......", "..iii..", "..i.i..", "..iii..", ".......", "......."}, 'i')
            | kPassBit;
        EXPECT_EQ(bitOf(readAsTheEditorDoes(line)) & ignored, 0u) << line;
    }
}

TEST(EngineJobTest, KoAndSuperkoShapeTheLegalMoves)
{
    // Two kos; White's stones at B2 and B6 can each be taken at C2 and C6.
    const Rows twoKos = {".XO....", "XO.O...", ".XO....", ".......", ".XO....", "XO.O...", ".XO...."};
    const std::string setup = pathTo(twoKos, Colour::Black);
    // B2 and B6 as x + 7 * y.
    Bitboard retakeB2 = go_engine::pointBit(1 + 7 * 1);
    Bitboard retakeB6 = go_engine::pointBit(1 + 7 * 5);
    struct Case {
        const char* name;
        std::string path;
        Bitboard mustBeLegal;
        Bitboard mustBeIllegal;
    };
    // In the third case Black takes at C6 while the B2 ko waits. White then retakes B2 and Black
    // passes, so White's retake at B6 would repeat an earlier whole-board position.
    const Case cases[] = {
        {"no immediate retake of a ko", setup + ";B[CB]", 0, retakeB2},
        {"the retake is fine one move later", setup + ";B[CB];W[GG];B[FG]", retakeB2, 0},
        {"a retake that brings back an earlier position is not", setup + ";B[CB];W[@@];B[CF];W[BB];B[@@]", 0,
            retakeB6},
    };
    for (const Case& c : cases) {
        // Cutting at ":SIM_MAXNODE" keeps only the SIM_CONTROL field, so board size, solver switch
        // and komi are dropped, and the limit becomes 50.
        std::string line = answerTo("PATH=" + c.path + kEditorTail.substr(0, kEditorTail.find(":SIM_MAXNODE"))
            + ":SIM_MAXNODE_COUNT_LIMIT=50");
        Bitboard legal = std::stoull(*readAsTheEditorDoes(line).tag("CLEGALBITMAP"));
        EXPECT_EQ(legal & c.mustBeLegal, c.mustBeLegal) << c.name << ": " << line;
        EXPECT_EQ(legal & c.mustBeIllegal, 0u) << c.name << ": " << line;
    }

    // The same superko retake, given in the path itself, must be rejected while the engine replays
    // it.
    RunOutput replayed = runEngine(
        {"-mode", "jlmcts", "-conf_str", "PATH=" + setup + ";B[CB];W[@@];B[CF];W[BB];B[@@];W[BF]"});
    EXPECT_EQ(replayed.status, 2);
    EXPECT_NE(replayed.err.find("W[BF] is illegal: it repeats an earlier position"), std::string::npos)
        << replayed.err;
}

TEST(EngineJobTest, SameSeedSameAnswer)
{
    const std::string configuration = "PATH=;B[DD];W[CE]:SIM_MAXNODE_COUNT_LIMIT=2000:KOMI=9";
    // Two runs with one seed must give byte-identical lines, for an open position and for a solved
    // one.
    EXPECT_EQ(answerTo(configuration, 99), answerTo(configuration, 99));
    EXPECT_EQ(answerTo("PATH=" + pathTo(kWhiteLives, Colour::Black) + kEditorTail, 5),
        answerTo("PATH=" + pathTo(kWhiteLives, Colour::Black) + kEditorTail, 5));
}

TEST(EngineJobTest, BadJobsFailWithAMessageAndNoAnswer)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* messagePart;
    };
    // The third case surrounds A1 with White stones at B1 and A2, so Black's stone there has no
    // liberty.
    const Case cases[] = {
        {{"-mode", "jlmcts"}, "jl-go-engine: -conf_str is missing\n"},
        {{"-mode", "jlmcts", "-conf_str", "PATH=;B[DD];W[DD]"},
            "jl-go-engine: PATH move 2 W[DD] is illegal: the point is taken\n"},
        {{"-mode", "jlmcts", "-conf_str", "PATH=;B[@@];W[BA];B[@@];W[AB];B[AA]"},
            "PATH move 5 B[AA] is illegal: it is suicide"},
        {{"-mode", "jlmcts", "-conf_str",
             "PATH="
                 + pathTo({".XO....", "XO.O...", ".XO....", ".......", ".......", ".......", "......."},
                     Colour::Black)
                 + ";B[CB];W[BB]"},
            "W[BB] is illegal: it retakes a ko at once"},
    };
    // Each bad job exits with status 2, writes nothing to the answer stream, and sends both its
    // message and the usage text to the error stream.
    for (const Case& c : cases) {
        RunOutput run = runEngine(c.arguments);
        EXPECT_EQ(run.status, 2) << c.messagePart;
        EXPECT_EQ(run.out, "") << c.messagePart;
        EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: jl-go-engine -mode jlmcts -conf_str PATH="), std::string::npos)
            << run.err;
    }
}

// The editor's key of the position after `moves`, played in turn from the
// empty board, through a game tree as the editor keeps it.
std::uint64_t editorKey(const std::vector<go_engine::PathMove>& moves)
{
    const TreeRoot root = createRoot();
    BaseNode* last = root.get();
    for (const go_engine::PathMove& move : moves) {
        // Colour 1 is White and 0 is Black, and a pass is stored as x = y = -1, with the point
        // split as x = point % 7 and y = point / 7.
        auto* node = new MoveNode();
        node->color = move.colour == Colour::White ? 1 : 0;
        node->x = move.point == go_engine::kPassPoint ? -1 : move.point % 7;
        node->y = move.point == go_engine::kPassPoint ? -1 : move.point / 7;
        // The moves form one chain below the root, with no variations, so the key reflects exactly
        // this sequence.
        appendChild(last, node);
        last = node;
    }
    // The key table is the one for a 7x7 board, matching BOARD_SIZE in kEditorTail.
    PositionKeyCalculator calculator(*PositionKeyTable::forSize(7));
    return calculator.keyOfNode(last).value();
}

TEST(EngineJobTest, CycleCheckLooksForTheKeysOnTheProvenLine)
{
    std::vector<go_engine::PathMove> line = go_engine_test::lineTo(kCapture, Colour::Black);
    const std::string path = "PATH=" + go_engine_test::pathText(line);
    std::uint64_t startKey = editorKey(line);

    // The proof of the chosen eye-filling move: it, then White's only reply (a pass).
    std::string chosen = answerTo(path + ":IGNORE=B[AB]" + kEditorTail, 3);
    ASSERT_EQ(readAsTheEditorDoes(chosen).childValue(), 1) << chosen;
    auto afterChosen = line;
    // parsePoint turns the answer's two letters back into a point index.
    afterChosen.push_back({Colour::Black, *go_engine::parsePoint(chosen.substr(2, 2))});
    auto afterReply = afterChosen;
    afterReply.push_back({Colour::White, go_engine::kPassPoint});

    struct Case {
        const char* name;
        std::string configuration;
        const char* answer;
    };
    const Case cases[] = {
        {"the position after the winning move",
            path + kEditorTail + ":DO_CHECK_CYCLE=5," + std::to_string(editorKey([&] {
                auto l = line;
                // Point 7 is AB, the capturing move. The key list also holds 5, so the found key
                // need not be the first.
                l.push_back({Colour::Black, 7});
                return l;
            }())),
            "HAS_CYCLE[TRUE]"},
        {"a position deeper in the proof",
            path + ":IGNORE=B[AB]" + kEditorTail + ":DO_CHECK_CYCLE=" + std::to_string(editorKey(afterReply)),
            "HAS_CYCLE[TRUE]"},
        {"the first position of the proof",
            path + ":IGNORE=B[AB]" + kEditorTail
                + ":DO_CHECK_CYCLE=" + std::to_string(editorKey(afterChosen)),
            "HAS_CYCLE[TRUE]"},
        {"the job's own position is not on the line",
            path + kEditorTail + ":DO_CHECK_CYCLE=" + std::to_string(startKey), "HAS_CYCLE[FALSE]"},
        {"no keys", path + kEditorTail + ":DO_CHECK_CYCLE=", "HAS_CYCLE[FALSE]"},
        {"no winning line without a proven win",
            "PATH=" + pathTo(kWhiteLives, Colour::Black) + kEditorTail
                + ":DO_CHECK_CYCLE=" + std::to_string(startKey),
            "HAS_CYCLE[FALSE]"},
    };
    for (const Case& c : cases) {
        std::string answer = answerTo(c.configuration, 3);
        EXPECT_NE(answer.find(c.answer), std::string::npos) << c.name << ": " << answer;
    }
}

} // namespace
