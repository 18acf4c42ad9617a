/*
 * Maps a point by doubling its offset from the centre, then mirroring and turning it.
 */
#include "board/BoardSymmetry.h"

BoardPoint symmetryTransform(int symmetry, int size, BoardPoint point)
{
    if (symmetry <= 0 || symmetry >= kSymmetryCount || point.x < 0 || point.y < 0 || point.x >= size
        || point.y >= size)
        return point;
    // For example, on a 19 board (0, 0) becomes (-18, -18). Symmetry 1 turns that into (-18, 18),
    // which maps back to (0, 18).
    int x = 2 * point.x - (size - 1);
    int y = 2 * point.y - (size - 1);
    if (symmetry >= 4)
        x = -x;
    for (int turn = 0; turn < symmetry % 4; ++turn) {
        const int previousX = x;
        x = y;
        y = -previousX;
    }
    return {(x + size - 1) / 2, (y + size - 1) / 2};
}

int inverseSymmetry(int symmetry)
{
    if (symmetry < 0 || symmetry >= kSymmetryCount)
        return symmetry;
    return symmetry >= 4 ? symmetry : (4 - symmetry) % 4;
}
