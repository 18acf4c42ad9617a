/*
 * Tests three static evaluator functions on 7x7 boards built from diagrams. unconditionallyAlive
 * gives the stones of a colour that no sequence of moves can capture. staticWinner gives a winner
 * only when no play can change the result, and nullopt otherwise. whiteWinZone gives a set of
 * points that by itself guarantees White's win. The zone test checks that guarantee by randomly
 * filling the board outside the zone and re-evaluating.
 */
#include "StaticEvaluator.h"

#include "Diagram.h"
#include "FastRandom.h"
#include "GamePosition.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using go_engine::Colour;
using go_engine_test::Rows;

// Uses EXPECT rather than ASSERT because the function returns a value. The side to move given to
// lineTo does not matter, since only the board is kept.
go_engine::EngineBoard boardOf(Rows rows)
{
    go_engine::GamePosition position;
    std::string error;
    EXPECT_TRUE(go_engine::replayPath(go_engine_test::lineTo(rows, Colour::Black), position, error)) << error;
    return position.board;
}

// Upper case stones are expected to be unconditionally alive, lower case not.
TEST(StaticEvaluatorTest, UnconditionalLife)
{
    struct Case {
        const char* name;
        Rows rows;
    };
    const Case cases[] = {
        {"two separate eyes live",
            {".O.Ox..", "OOOOx..", "xxxxx..", ".......", ".......", ".......", "......."}},
        {"one big eye does not",
            {"..oox..", "oooox..", "xxxxx..", ".......", ".......", ".......", "......."}},
        {"one eye does not", {".ooox..", "oooox..", "xxxxx..", ".......", ".......", ".......", "......."}},
        {"a region holding a capturable enemy stone is still an eye",
            {"Xo.X.X.", "XXXXXXX", ".......", ".......", ".......", ".......", "......."}},
    };
    for (const Case& c : cases) {
        // Lower-case marks are drawn as ordinary stones. Case only decides which stones the
        // expected sets include, since pointsMarked picks out the upper-case letters.
        Rows upper = c.rows;
        std::vector<std::string> drawn;
        for (std::string_view row : upper) {
            std::string line(row);
            for (char& cell : line)
                cell = cell == 'x' ? 'X' : cell == 'o' ? 'O' : cell;
            drawn.push_back(line);
        }
        go_engine::EngineBoard board
            = boardOf({drawn[0], drawn[1], drawn[2], drawn[3], drawn[4], drawn[5], drawn[6]});
        EXPECT_EQ(
            go_engine::unconditionallyAlive(board, Colour::Black), go_engine_test::pointsMarked(c.rows, 'X'))
            << c.name;
        EXPECT_EQ(
            go_engine::unconditionallyAlive(board, Colour::White), go_engine_test::pointsMarked(c.rows, 'O'))
            << c.name;
    }
}

TEST(StaticEvaluatorTest, DecidesOnlyWhatNoMoveCanChange)
{
    // A 7x7 board has 49 points, and staticWinner scores Black minus White against komi. At komi
    // 48.5, Black wins only by owning all 49 points, which this board does.
    const Rows blackOwnsAll = {".X.X.X.", "XXXXXXX", ".X.X.X.", "XXXXXXX", ".X.X.X.", "XXXXXXX", ".X.X.X."};
    const Rows whiteLives = {".O.OX..", "OOOOX..", "XXXXX..", ".......", ".......", ".......", "......."};
    const Rows settledSplit = {".X.XO.O", "XXXXOOO", ".X.XO.O", "XXXXOOO", ".X.XO.O", "XXXXOOO", ".X.XO.O"};
    const Rows openBoard = {".......", "...X...", ".......", ".......", ".......", ".......", "......."};
    const Rows blackAliveWithRoom
        = {".X.X...", "XXXX...", ".......", ".......", ".......", ".......", "......."};
    struct Case {
        const char* name;
        Rows rows;
        double komi;
        std::optional<Colour> winner;
    };
    // One living White group keeps Black from reaching 49, so komi 48.5 is out of reach, but a
    // small komi still depends on the rest of the board. In settledSplit, columns A to D are Black
    // (4 * 7 = 28) and E to G are White (3 * 7 = 21). An exact margin equal to komi goes to White.
    const Case cases[] = {
        {"the whole board is Black's", blackOwnsAll, 48.5, Colour::Black},
        {"one living White group beats komi 48.5", whiteLives, 48.5, Colour::White},
        {"a living White group does not settle a small komi", whiteLives, 7.5, std::nullopt},
        {"a settled split is scored as it stands: 28 - 21 = 7 > 6.5", settledSplit, 6.5, Colour::Black},
        {"the same split loses to komi 7.5", settledSplit, 7.5, Colour::White},
        {"an exact tie goes to White", settledSplit, 7, Colour::White},
        {"an open board is not decided", openBoard, 48.5, std::nullopt},
        {"living Black stones with room left are not decided", blackAliveWithRoom, 48.5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(go_engine::staticWinner(boardOf(c.rows), c.komi), c.winner) << c.name;
}

// The zone proves White's win by itself: however the rest of the board is
// filled in, by either colour with captures, the boards agree on the zone
// and White's group still lives.
TEST(StaticEvaluatorTest, WhiteWinZoneProvesTheWinWhateverStandsOutsideIt)
{
    const Rows cases[] = {
        {".O.OX..", "OOOOX..", "XXXXX..", ".......", ".......", ".......", "......."},
        // One eye holds a Black stone beside its empty point.
        {"OX.O.O.", "OOOOOOO", ".......", ".......", ".......", ".......", "......."},
    };
    // A fixed seed makes every trial repeat the same way.
    go_engine::FastRandom random(11);
    for (const Rows& rows : cases) {
        const go_engine::EngineBoard start = boardOf(rows);
        // At komi 48.5, the zone must cover White's living stones and at least one empty eye
        // point. At 7.5, the same group proves nothing, so there is no zone.
        const auto zone = go_engine::whiteWinZone(start, 48.5);
        ASSERT_TRUE(zone);
        const go_engine::Bitboard stones = go_engine::unconditionallyAlive(start, Colour::White);
        EXPECT_EQ(*zone & stones, stones);
        EXPECT_NE(*zone & ~stones, 0u) << "the eyes belong to the zone";
        EXPECT_FALSE(go_engine::whiteWinZone(start, 7.5));
        for (int trial = 0; trial < 200; ++trial) {
            go_engine::EngineBoard board = start;
            // Sixty random moves of random colour per trial. Any point inside the zone is skipped,
            // so only the outside changes; the result of play is not checked.
            for (int move = 0; move < 60; ++move) {
                const int point = static_cast<int>(random.below(go_engine::kPointCount));
                if (*zone & go_engine::pointBit(point))
                    continue;
                board.play(random.below(2) ? Colour::White : Colour::Black, point);
            }
            // White's group must still live and White must still be the static winner, whatever
            // was played outside.
            ASSERT_EQ(go_engine::unconditionallyAlive(board, Colour::White) & stones, stones);
            ASSERT_EQ(go_engine::staticWinner(board, 48.5), Colour::White);
        }
    }
    // A lone Black stone gives White no living group, so there is no zone to prove a win.
    EXPECT_FALSE(go_engine::whiteWinZone(
        boardOf({"...X...", ".......", ".......", ".......", ".......", ".......", "......."}), 48.5));
}

} // namespace
