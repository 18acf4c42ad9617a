#include "board/PrisonerCount.h"

#include "board/GoBoard.h"
#include "record/TagTable.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

bool hasSetupStones(const BaseNode* node)
{
    // Most nodes carry no setup; their tags are not parsed for it.
    const std::string_view text = node->tagText.view();
    if (!hasCachedTags(node) && text.find("AB[") == std::string_view::npos
        && text.find("AW[") == std::string_view::npos && text.find("AE[") == std::string_view::npos)
        return false;
    for (const char* id : {"AB", "AW", "AE"})
        if (!readTagValues(node, id).empty())
            return true;
    return false;
}

// Stones of value 1 (black) and 2 (white), at indices 1 and 2.
using StoneCounts = std::array<int, 3>;

StoneCounts countStones(const GoBoard& board)
{
    StoneCounts counts {};
    for (int y = 0; y < board.getHeight(); ++y)
        for (int x = 0; x < board.getWidth(); ++x)
            ++counts[static_cast<std::size_t>(board.stoneAt(x, y))];
    return counts;
}

constexpr BoardPoint kNeighbourSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

} // namespace

PrisonerCount countPrisoners(BaseNode* node, int boardSize)
{
    PrisonerCount prisoners;
    if (!node)
        return prisoners;
    std::vector<BaseNode*> path;
    for (BaseNode* n = node; n; n = n->up)
        path.push_back(n);
    GoBoard board(boardSize);
    StoneCounts stones {};
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        BaseNode* n = *it;
        if (hasSetupStones(n)) {
            // The board's own replay places the setup (and the node's move).
            board.setPosition(n);
            stones = countStones(board);
            continue;
        }
        if (!n->isMove())
            continue;
        auto& move = static_cast<MoveNode&>(*n);
        if (!move.hasStone || move.isPass() || (move.color != 0 && move.color != 1)
            || !board.isOnBoard(move.x, move.y))
            continue;
        const int value = move.color == 0 ? GoBoard::kBlackStone : GoBoard::kWhiteStone;
        const int opponent = value ^ 3;
        const int replaced = board.stoneAt(move.x, move.y);
        // Only a neighbour of the opponent's that the stone empties can mean
        // a capture; the whole board is counted only then.
        std::vector<BoardPoint> opponentNeighbours;
        for (const BoardPoint& step : kNeighbourSteps) {
            const BoardPoint p {move.x + step.x, move.y + step.y};
            if (board.stoneAt(p.x, p.y) == opponent)
                opponentNeighbours.push_back(p);
        }
        board.placeMove(move);
        bool emptied = false;
        for (const BoardPoint& p : opponentNeighbours)
            emptied = emptied || board.stoneAt(p.x, p.y) == 0;
        if (!emptied) {
            ++stones[static_cast<std::size_t>(value)];
            --stones[static_cast<std::size_t>(replaced)];
            continue;
        }
        // A stone played over one of the opponent's (an illegal record) is
        // not a capture.
        const int before = stones[static_cast<std::size_t>(opponent)] - (replaced == opponent ? 1 : 0);
        stones = countStones(board);
        const int taken = before - stones[static_cast<std::size_t>(opponent)];
        (value == GoBoard::kBlackStone ? prisoners.byBlack : prisoners.byWhite) += taken;
    }
    return prisoners;
}
