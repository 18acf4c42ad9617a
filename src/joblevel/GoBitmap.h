#pragma once

#include "board/BoardPoint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace job_level {

// Sets of points of the 7 x 7 board in one 64-bit word: bit x + 7 * y for
// the point (x, y) and bit 49 for the pass.
using GoBitmap = std::uint64_t;

namespace go_bitmap {

constexpr int kBoardSize = 7;
constexpr int kPassBit = 49;
// Every point and the pass: 2^50 - 1.
constexpr GoBitmap kFull = (GoBitmap {1} << 50) - 1;

// The bit of a point; the pass bit for the pass and anything off the board.
GoBitmap bitOf(BoardPoint point);
bool contains(GoBitmap bitmap, BoardPoint point);
// The bitmap with every point moved by the board symmetry (0..7); the pass
// bit stays. Nothing changes for another symmetry number.
GoBitmap transform(GoBitmap bitmap, int symmetry);
// The bitmap of a table or an engine: decimal, or hexadecimal after "0x";
// of several words joined by "_" the first. Bits above the pass are
// dropped. Nothing for any other text.
std::optional<GoBitmap> parse(std::string_view text);
// The board as seven lines of seven characters, "X" for a point in the
// bitmap and "." otherwise, each line ended by "\r\n".
std::string boardText(GoBitmap bitmap);

} // namespace go_bitmap

// Shorthand for the parsers.
inline std::optional<GoBitmap> parseBitmap(std::string_view text)
{
    return go_bitmap::parse(text);
}

} // namespace job_level
