#pragma once

#include "JobArguments.h"
#include "MoveText.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Positions for the engine's tests, drawn as 7 rows from the top: 'X' black,
// 'O' white, '.' empty.
namespace go_engine_test {

using Rows = std::initializer_list<std::string_view>;

inline int pointAt(int x, int y)
{
    return x + go_engine::kBoardSize * y;
}

// A legal line of play from the empty board that ends in the drawn position
// with `toMove` to move: the two colours alternate (Black first), a colour
// that has run out of stones passes, and the last move is a stone of the
// other side when it has any. Every stone is placed before any capture could
// happen, so the drawing must be a legal position (every chain has a liberty).
inline std::vector<go_engine::PathMove> lineTo(Rows rows, go_engine::Colour toMove)
{
    using go_engine::Colour;
    std::vector<int> stones[2];
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[x] == 'X')
                stones[0].push_back(pointAt(x, y));
            else if (row[x] == 'O')
                stones[1].push_back(pointAt(x, y));
        }
        ++y;
    }
    std::vector<go_engine::PathMove> backwards;
    Colour turn = go_engine::opponent(toMove);
    while (!stones[0].empty() || !stones[1].empty()) {
        std::vector<int>& own = stones[static_cast<int>(turn)];
        int point = go_engine::kPassPoint;
        if (!own.empty()) {
            point = own.back();
            own.pop_back();
        }
        backwards.push_back({turn, point});
        turn = go_engine::opponent(turn);
    }
    std::vector<go_engine::PathMove> line(backwards.rbegin(), backwards.rend());
    if (!line.empty() && line.front().colour == Colour::White)
        line.insert(line.begin(), {Colour::Black, go_engine::kPassPoint});
    return line;
}

// The PATH text of a line: ";B[DD];W[@@]...".
inline std::string pathText(const std::vector<go_engine::PathMove>& line)
{
    std::string text;
    for (const go_engine::PathMove& move : line)
        text += std::string(";") + go_engine::colourLetter(move.colour) + "["
            + go_engine::pointLetters(move.point) + "]";
    return text;
}

inline std::string pathTo(Rows rows, go_engine::Colour toMove)
{
    return pathText(lineTo(rows, toMove));
}

// The bits of the points marked with `mark` in the drawing.
inline go_engine::Bitboard pointsMarked(Rows rows, char mark)
{
    go_engine::Bitboard points = 0;
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[x] == mark)
                points |= go_engine::pointBit(pointAt(x, y));
        }
        ++y;
    }
    return points;
}

} // namespace go_engine_test
