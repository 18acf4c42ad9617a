#pragma once

#include <bit>
#include <cstdint>

// Sets of points of the 7 x 7 board as 64-bit masks: point (x, y) is bit
// x + 7 * y, so bits 0..48 are the board. Bit 49 stands for the pass in the
// legal-move maps of the answer line; it is never set in a stone mask.
namespace go_engine {

using Bitboard = std::uint64_t;

inline constexpr int kBoardSize = 7;
inline constexpr int kPointCount = kBoardSize * kBoardSize;
inline constexpr int kPassPoint = kPointCount;
inline constexpr Bitboard kFullBoard = (Bitboard {1} << kPointCount) - 1;
inline constexpr Bitboard kPassBit = Bitboard {1} << kPassPoint;

namespace bitboard_detail {
constexpr Bitboard columnMask(int x)
{
    Bitboard mask = 0;
    for (int y = 0; y < kBoardSize; ++y)
        mask |= Bitboard {1} << (x + kBoardSize * y);
    return mask;
}
} // namespace bitboard_detail

inline constexpr Bitboard kFirstColumn = bitboard_detail::columnMask(0);
inline constexpr Bitboard kLastColumn = bitboard_detail::columnMask(kBoardSize - 1);

inline constexpr Bitboard pointBit(int point)
{
    return Bitboard {1} << point;
}

inline int popCount(Bitboard mask)
{
    return std::popcount(mask);
}

inline int lowestPoint(Bitboard mask)
{
    return std::countr_zero(mask);
}

// The point of the index-th set bit, counting from bit 0; index < popCount(mask).
inline int nthPoint(Bitboard mask, int index)
{
    for (; index > 0; --index)
        mask &= mask - 1;
    return lowestPoint(mask);
}

// The points orthogonally next to the mask, excluding off-board ones (the
// mask's own points are included only when they neighbour another of its points).
inline constexpr Bitboard neighbours(Bitboard mask)
{
    return ((mask << 1) & ~kFirstColumn & kFullBoard) | ((mask >> 1) & ~kLastColumn)
        | ((mask << kBoardSize) & kFullBoard) | (mask >> kBoardSize);
}

// The points diagonally next to the mask.
inline constexpr Bitboard diagonals(Bitboard mask)
{
    Bitboard east = (mask << 1) & ~kFirstColumn & kFullBoard;
    Bitboard west = (mask >> 1) & ~kLastColumn;
    Bitboard sides = east | west;
    return ((sides << kBoardSize) & kFullBoard) | (sides >> kBoardSize);
}

// The connected part of `within` that contains `seed` (seed must lie in within).
inline Bitboard floodFill(Bitboard seed, Bitboard within)
{
    Bitboard area = seed;
    for (;;) {
        Bitboard grown = (area | neighbours(area)) & within;
        if (grown == area)
            return area;
        area = grown;
    }
}

} // namespace go_engine
