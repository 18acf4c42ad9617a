/*
 * Checks EngineBoard's bitboard play against ReferenceBoard, an array board with the same rules,
 * over seeded random games. After every move it compares results, stone masks and area score. It
 * then checks ko bans and real-eye detection on drawn positions. ReferenceBoard keeps one cell per
 * point (0 empty, 1 Black, 2 White), one ko point and the colour barred from it.
 */
#include "EngineBoard.h"

#include "Diagram.h"
#include "FastRandom.h"
#include "GamePosition.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using go_engine::Bitboard;
using go_engine::Colour;
using go_engine::EngineBoard;
using go_engine::kBoardSize;
using go_engine::kPassPoint;
using go_engine::kPointCount;
using go_engine::PlayResult;
using go_engine_test::pointAt;

// A plain array board with the same rules, written independently of the
// bitboard code, to check it against.
class ReferenceBoard {
public:
    // The checks run in order: pass, occupied point, ko, then place, capture and check for
    // suicide. The ko fields change only on an Ok result.
    PlayResult play(Colour colour, int point)
    {
        // A pass lifts any ko ban.
        if (point == kPassPoint) {
            ko = -1;
            return PlayResult::Ok;
        }
        if (cells[point] != 0)
            return PlayResult::Occupied;
        // The ban covers only koVictim; the other colour may fill the ko point.
        if (point == ko && colour == koVictim)
            return PlayResult::Ko;
        // The snapshot lets a suicide undo both the placed stone and nothing else. Captures run
        // before the suicide test, so a move that captures always keeps a liberty.
        std::array<int, kPointCount> before = cells;
        int own = colour == Colour::Black ? 1 : 2;
        cells[point] = own;
        std::vector<int> captured;
        for (int next : around(point)) {
            // 3 - own maps 1 to 2 and 2 to 1, the opponent's value.
            if (cells[next] == 3 - own) {
                std::vector<int> chain;
                // A captured chain is cleared at once, so a later neighbour of the same chain no
                // longer matches and is not counted twice.
                if (!hasLiberty(next, chain)) {
                    for (int stone : chain) {
                        cells[stone] = 0;
                        captured.push_back(stone);
                    }
                }
            }
        }
        std::vector<int> ownChain;
        if (!hasLiberty(point, ownChain)) {
            cells = before;
            return PlayResult::Suicide;
        }
        int liberties = 0;
        for (int next : around(point))
            liberties += cells[next] == 0;
        // A ko arises only when exactly one stone was taken, the new stone stands alone, and it
        // has exactly one liberty, which is the point just emptied. For example, Black at C2
        // taking B2 sets ko to B2.
        ko = captured.size() == 1 && ownChain.size() == 1 && liberties == 1 ? captured.front() : -1;
        // Set on every Ok stone, but it matters only while ko is not -1.
        koVictim = colour == Colour::Black ? Colour::White : Colour::Black;
        return PlayResult::Ok;
    }

    Bitboard stonesOf(Colour colour) const
    {
        Bitboard mask = 0;
        for (int p = 0; p < kPointCount; ++p) {
            if (cells[p] == (colour == Colour::Black ? 1 : 2))
                mask |= go_engine::pointBit(p);
        }
        return mask;
    }

    // Black's Tromp-Taylor area minus White's.
    int areaDifference() const
    {
        int difference = 0;
        std::array<bool, kPointCount> seen {};
        for (int p = 0; p < kPointCount; ++p) {
            if (cells[p] == 1)
                ++difference;
            else if (cells[p] == 2)
                --difference;
            else if (!seen[p]) {
                // The region vector doubles as the flood-fill queue, and seen is shared across
                // regions, so each empty point is counted once.
                std::vector<int> region {p};
                seen[p] = true;
                bool black = false;
                bool white = false;
                for (std::size_t i = 0; i < region.size(); ++i) {
                    for (int next : around(region[i])) {
                        black |= cells[next] == 1;
                        white |= cells[next] == 2;
                        if (cells[next] == 0 && !seen[next]) {
                            seen[next] = true;
                            region.push_back(next);
                        }
                    }
                }
                if (black != white)
                    difference += black ? static_cast<int>(region.size()) : -static_cast<int>(region.size());
            }
        }
        return difference;
    }

private:
    // Lists the neighbours of point p = x + kBoardSize * y in the order right, left, down, up,
    // leaving out those off the board.
    static std::vector<int> around(int p)
    {
        std::vector<int> result;
        int x = p % kBoardSize;
        int y = p / kBoardSize;
        if (x + 1 < kBoardSize)
            result.push_back(p + 1);
        if (x > 0)
            result.push_back(p - 1);
        if (y + 1 < kBoardSize)
            result.push_back(p + kBoardSize);
        if (y > 0)
            result.push_back(p - kBoardSize);
        return result;
    }

    // Collects the whole chain of start's colour by breadth-first search, with no early exit.
    // Captures rely on the full chain, even when a liberty was found early.
    bool hasLiberty(int start, std::vector<int>& chain) const
    {
        chain.assign(1, start);
        std::array<bool, kPointCount> seen {};
        seen[start] = true;
        bool liberty = false;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            for (int next : around(chain[i])) {
                if (cells[next] == 0)
                    liberty = true;
                else if (cells[next] == cells[start] && !seen[next]) {
                    seen[next] = true;
                    chain.push_back(next);
                }
            }
        }
        return liberty;
    }

    std::array<int, kPointCount> cells {};
    int ko = -1;
    Colour koVictim = Colour::Black;
};

TEST(EngineBoardTest, AgreesWithAPlainBoardOverRandomGames)
{
    // A fixed seed makes every run play the same 40 games of 300 moves.
    go_engine::FastRandom random(20240611);
    for (int game = 0; game < 40; ++game) {
        EngineBoard board;
        ReferenceBoard reference;
        Colour toMove = Colour::Black;
        for (int move = 0; move < 300; ++move) {
            // Mostly alternating, sometimes the same side twice, sometimes a pass.
            if (random.below(10) == 0)
                toMove = go_engine::opponent(toMove);
            // About one move in twenty is a pass. Other points are random and may be taken, which
            // tests Occupied, Ko and Suicide results too.
            int point = random.below(20) == 0 ? kPassPoint : static_cast<int>(random.below(kPointCount));
            PlayResult expected = reference.play(toMove, point);
            ASSERT_EQ(board.play(toMove, point), expected) << "game " << game << " move " << move;
            ASSERT_EQ(board.stonesOf(Colour::Black), reference.stonesOf(Colour::Black));
            ASSERT_EQ(board.stonesOf(Colour::White), reference.stonesOf(Colour::White));
            // The score is compared after every move, including failed ones, which must leave both
            // boards unchanged.
            ASSERT_EQ(board.areaDifference(), reference.areaDifference());
            if (expected == PlayResult::Ok)
                toMove = go_engine::opponent(toMove);
        }
    }
}

TEST(EngineBoardTest, KoBansOnlyTheImmediateRetakeByTheVictim)
{
    // Black takes the white stone at B2 by playing C2; White may not retake
    // at B2 at once, but may after a move elsewhere; Black may fill B2.
    go_engine::GamePosition position;
    std::string error;
    // lineTo gives a legal sequence ending with Black to move: Black's stones at B1, A2 and B3
    // around B2, and White's at C1, B2, D2 and C3.
    ASSERT_TRUE(go_engine::replayPath(
        go_engine_test::lineTo(
            {".XO....", "XO.O...", ".XO....", ".......", ".......", ".......", "......."}, Colour::Black),
        position, error))
        << error;
    EngineBoard board = position.board;
    // C2 is pointAt(2, 1); it captures White's B2, which is pointAt(1, 1).
    ASSERT_EQ(board.play(Colour::Black, pointAt(2, 1)), PlayResult::Ok);
    EXPECT_EQ(board.koPointFor(Colour::White), pointAt(1, 1));
    // No ban lies on Black, the colour that just captured.
    EXPECT_EQ(board.koPointFor(Colour::Black), -1);

    // Each case works on its own copy of the board right after the capture.
    EngineBoard retake = board;
    EXPECT_EQ(retake.play(Colour::White, pointAt(1, 1)), PlayResult::Ko);
    EngineBoard fill = board;
    EXPECT_EQ(fill.play(Colour::Black, pointAt(1, 1)), PlayResult::Ok);
    EngineBoard later = board;
    // White plays G7 and Black answers F7, so the retake at B2 is no longer immediate.
    ASSERT_EQ(later.play(Colour::White, pointAt(6, 6)), PlayResult::Ok);
    ASSERT_EQ(later.play(Colour::Black, pointAt(5, 6)), PlayResult::Ok);
    EXPECT_EQ(later.play(Colour::White, pointAt(1, 1)), PlayResult::Ok);
}

TEST(EngineBoardTest, RealEyes)
{
    // e: Black's real eyes; f: false eyes or points next to White.
    struct Case {
        const char* name;
        go_engine_test::Rows rows;
    };
    const Case cases[] = {
        {"corner and edge eyes need every diagonal",
            {"eXeXeXf", "XXXXXXO", ".......", ".......", ".......", ".......", "......."}},
        {"a centre eye survives one enemy diagonal",
            {".......", ".OX....", ".XeX...", "..X....", ".......", ".......", "......."}},
        {"two enemy diagonals make it false",
            {".......", ".OXO...", ".XfX...", "..X....", ".......", ".......", "......."}},
    };
    for (const Case& c : cases) {
        go_engine::Bitboard black = go_engine_test::pointsMarked(c.rows, 'X');
        go_engine::Bitboard white = go_engine_test::pointsMarked(c.rows, 'O');
        EngineBoard board;
        // rest &= rest - 1 clears the lowest bit, so stones are placed from the lowest point up,
        // all Black first and then all White. No colours alternate here.
        for (Bitboard rest = black; rest; rest &= rest - 1)
            ASSERT_EQ(board.play(Colour::Black, go_engine::lowestPoint(rest)), PlayResult::Ok) << c.name;
        for (Bitboard rest = white; rest; rest &= rest - 1)
            ASSERT_EQ(board.play(Colour::White, go_engine::lowestPoint(rest)), PlayResult::Ok) << c.name;
        Bitboard expected = go_engine_test::pointsMarked(c.rows, 'e');
        EXPECT_EQ(board.eyesOf(Colour::Black), expected) << c.name;
        // In none of the drawings does White own a real eye.
        EXPECT_EQ(board.eyesOf(Colour::White), 0u) << c.name;
    }
}

} // namespace
