#include "LoopReport.h"

#include "MoveText.h"
#include "base/Numbers.h"
#include "board/PositionKeyCalculator.h"

#include <cstdint>

namespace go_engine {

std::optional<std::string> loopClosedBy(const std::vector<PathMove>& path, const PathMove& answer)
{
    PositionKeyCalculator calculator(*PositionKeyTable::forSize(kBoardSize));
    calculator.loadLine(nullptr);
    // keys[j]: the position after the first j moves of PATH (0: the empty board).
    std::vector<std::optional<std::uint64_t>> keys {std::uint64_t {0}};
    auto play = [&](const PathMove& move) {
        if (move.point != kPassPoint)
            calculator.addStone(
                {move.point % kBoardSize, move.point / kBoardSize}, static_cast<int>(move.colour));
        return calculator.finalKey(static_cast<int>(move.colour), move.point == kPassPoint);
    };
    for (const PathMove& move : path)
        keys.push_back(play(move));
    const std::optional<std::uint64_t> child = play(answer);
    if (!child)
        return std::nullopt;
    // The job's own position cannot recur one move later (the side to move
    // differs), so a loop has at least two moves.
    const std::size_t n = path.size();
    for (std::size_t j = n; j-- > 0;) {
        if (keys[j] != child)
            continue;
        std::string loop = pointLetters(answer.point);
        for (std::size_t i = j; i < n; ++i)
            loop += pointLetters(path[i].point);
        return loop + formatInt(static_cast<std::int64_t>(n - j));
    }
    return std::nullopt;
}

} // namespace go_engine
