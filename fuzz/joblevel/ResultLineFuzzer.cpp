// Feeds the result-line reader of Go jobs: whatever a worker sends is read
// into numbers or refused, and what is read stays within its ranges.
#include "joblevel/QorResult.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<job_level::QorResult> result = job_level::parseQorResult(text);
    if (!result)
        return 0;
    const BoardPoint point = result->point;
    // A point counts as on the board only with both coordinates in 0..6; any other point must
    // report itself as a pass.
    const bool onBoard = point.x >= 0 && point.y >= 0 && point.x < 7 && point.y < 7;
    if ((!onBoard && !point.isPass()) || (result->colour != 0 && result->colour != 1))
        std::abort();
    // The negated range test also rejects a NaN win rate, since every comparison with NaN is
    // false.
    if (!(result->winRate >= 0 && result->winRate <= 1) || result->childValue < 0 || result->childValue > 2)
        std::abort();
    for (const auto& bitmap :
        {result->childLegal, result->resultLegal, result->rootZone, result->childZone}) {
        // Each bitmap that is present may set only bits 0 to 49; shifting right by 50 leaves
        // exactly the higher bits.
        if (bitmap && (*bitmap >> 50) != 0)
            std::abort();
    }
    // Depths must not decrease; the strict comparator lets equal depths stand next to each other.
    if (!std::is_sorted(result->loops.begin(), result->loops.end(),
            [](const job_level::QorLoop& a, const job_level::QorLoop& b) { return a.depth < b.depth; }))
        std::abort();
    for (const job_level::QorLoop& loop : result->loops) {
        if (loop.points.empty() || loop.depth < 0)
            std::abort();
    }
    return 0;
}
