#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A point of a board: column x and row y from the upper left, 0-based. The
// pass is the point (-1, -1).
struct BoardPoint {
    int x = 0;
    int y = 0;

    bool isPass() const { return x == -1 && y == -1; }
    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

constexpr BoardPoint kPassPoint {-1, -1};

// The largest board side a board or a key table accepts: the largest board
// whose points SGF coordinates can name.
constexpr int kMaxBoardSize = 52;

// A setup-stone value (AB, AW, AE) on a board of the given size: exactly two
// letters, as parseSgfPoint reads them. Nothing for any other text.
std::optional<BoardPoint> parseSetupPoint(std::string_view text, int boardSize);

// A point list value (AB, AW, AE, TR, CR, MA, SQ) on a board of the given
// size: one point, or the corners of a rectangle joined by ':', as
// parseSgfPointList reads them. Empty for any other text.
std::vector<BoardPoint> parsePointList(std::string_view text, int boardSize);

// SGF coordinates of a move: "a"-"z" for 0-25, "A"-"Z" for 26-51; the pass
// and anything that cannot be named give "".
std::string sgfPointText(BoardPoint point);
