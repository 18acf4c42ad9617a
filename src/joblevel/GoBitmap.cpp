/*
 * Maps board points to bits of a 64-bit bitmap, moves bitmaps through the board symmetries, parses
 * bitmap text and draws a bitmap as text. Everything goes through bitOf, so off-board points and
 * the pass share bit 49.
 */
#include "joblevel/GoBitmap.h"

#include "board/BoardSymmetry.h"

#include <charconv>

namespace job_level::go_bitmap {

GoBitmap bitOf(BoardPoint point)
{
    if (point.x < 0 || point.y < 0 || point.x >= kBoardSize || point.y >= kBoardSize)
        return GoBitmap {1} << kPassBit;
    // Row-major order: point (3, 2) gives bit 3 + 7 * 2 = 17.
    return GoBitmap {1} << (point.x + kBoardSize * point.y);
}

bool contains(GoBitmap bitmap, BoardPoint point)
{
    return (bitmap & bitOf(point)) != 0;
}

GoBitmap transform(GoBitmap bitmap, int symmetry)
{
    if (symmetry <= 0 || symmetry >= kSymmetryCount)
        return bitmap;
    // The pass bit is copied over first, because the loop visits only the 49 board points.
    GoBitmap moved = bitmap & bitOf(kPassPoint);
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (contains(bitmap, {x, y}))
                moved |= bitOf(symmetryTransform(symmetry, kBoardSize, {x, y}));
        }
    }
    return moved;
}

std::optional<GoBitmap> parse(std::string_view text)
{
    // "12_34" becomes "12"; text without "_" is kept whole.
    text = text.substr(0, text.find('_'));
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    GoBitmap value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Empty text, overflow and trailing characters all fail. "0x" alone stays base 10 because its
    // size is not above 2, so parsing stops at "x" and fails.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value & kFull;
}

std::string boardText(GoBitmap bitmap)
{
    std::string text;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x)
            text += contains(bitmap, {x, y}) ? 'X' : '.';
        text += "\r\n";
    }
    return text;
}

} // namespace job_level::go_bitmap
