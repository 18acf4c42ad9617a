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

// A setup-stone value (AB, AW): exactly two letters, column then row, where
// "a"-"z" and "A"-"Z" both mean 0-25. Nothing for any other text.
std::optional<BoardPoint> parseSetupPoint(std::string_view text);

// A point list value of SGF (AB, AW, AE, TR, CR, MA, SQ): one setup point,
// or two joined by ':' naming the corners of a rectangle, which stands for
// every point in it. Empty for any other text.
std::vector<BoardPoint> parsePointList(std::string_view text);

// A mark point (SYM, BG point lists): exactly two characters, "A" + x and
// "A" + y. Nothing for any other text or for a negative coordinate.
std::optional<BoardPoint> parseMarkPoint(std::string_view text);

// SGF coordinates of a move: "a"-"z" for 0-25, "A"-"Z" for 26-51; the pass
// and anything that cannot be named give "".
std::string sgfPointText(BoardPoint point);
