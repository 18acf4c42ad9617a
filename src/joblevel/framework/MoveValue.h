#pragma once

#include "board/PositionKeyCalculator.h"

#include <optional>

namespace job_level::framework {

// A move of up to two stones packed in one int, as the MoveValue column
// stores it: first | second * 1024, each stone x + 32 * y (x and y below
// 31), 1023 for "no stone". A one-stone move has second = 1023, a pass is
// 1023 + 1023 * 1024; two stones are stored in ascending order of x, then y.
namespace move_value {

constexpr int kNoStone = 1023;
constexpr int kPass = kNoStone + kNoStone * 1024;

// Nothing for a stone that cannot be encoded (a coordinate outside 0..30
// other than the pass).
std::optional<int> encode(const KeyMove& move);
// Nothing for a number that no move encodes.
std::optional<KeyMove> decode(int value);

} // namespace move_value

} // namespace job_level::framework
