/*
 * Packs a key move of one or two board points into a single int and unpacks it again. Each point
 * becomes x + 32 * y and a pass becomes kNoStone. The pair is stored as first + 1024 * second.
 * encode orders two stones so that either input order gives the same number, and decode accepts a
 * number only if both halves are valid stone codes.
 */
#include "joblevel/framework/MoveValue.h"

#include <utility>

namespace job_level::framework::move_value {

namespace {

constexpr int kStride = 32;
constexpr int kMaxCoordinate = 30;

std::optional<int> encodeStone(BoardPoint point)
{
    if (point.isPass())
        return kNoStone;
    // With both coordinates in 0..30 a code is at most 30 + 32 * 30 = 990, so it never meets
    // kNoStone and fits below 1024.
    if (point.x < 0 || point.y < 0 || point.x > kMaxCoordinate || point.y > kMaxCoordinate)
        return std::nullopt;
    return point.x + kStride * point.y;
}

BoardPoint decodeStone(int stone)
{
    if (stone == kNoStone)
        return kPassPoint;
    return {stone % kStride, stone / kStride};
}

bool isStone(int stone)
{
    // 1023 would read as x = 31, y = 31, which fails the range test, so the pass needs its own
    // check.
    return stone == kNoStone || (stone % kStride <= kMaxCoordinate && stone / kStride <= kMaxCoordinate);
}

bool before(BoardPoint a, BoardPoint b)
{
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

} // namespace

std::optional<int> encode(const KeyMove& move)
{
    if (move.stoneCount < 1 || move.stoneCount > 2)
        return std::nullopt;
    BoardPoint first = move.stones[0];
    BoardPoint second = move.stoneCount == 2 ? move.stones[1] : kPassPoint;
    // Passes are never reordered. For (3,5) then (1,2) the stones swap to first 65 and second 163,
    // giving 65 + 1024 * 163 = 166977.
    if (move.stoneCount == 2 && !first.isPass() && !second.isPass() && before(second, first))
        std::swap(first, second);
    std::optional<int> a = encodeStone(first);
    std::optional<int> b = encodeStone(second);
    if (!a || !b)
        return std::nullopt;
    return *a + 1024 * *b;
}

std::optional<KeyMove> decode(int value)
{
    // kPass is the largest value encode can produce.
    if (value < 0 || value > kPass)
        return std::nullopt;
    const int first = value % 1024;
    const int second = value / 1024;
    if (!isStone(first) || !isStone(second))
        return std::nullopt;
    KeyMove move;
    move.stones[0] = decodeStone(first);
    move.stones[1] = decodeStone(second);
    move.stoneCount = second == kNoStone ? 1 : 2;
    return move;
}

} // namespace job_level::framework::move_value
