/*
 * Computes position keys from two stone lists, one per colour, kept oldest first. Each node
 * operation calls loadLine to rebuild the lists from the root down to the node, optionally appends
 * moves through addMove, and then finalKey XORs the table's stone keys with the side and pass keys
 * chosen by the colour and kind of the last move. The lists are member state, so they reflect only
 * the latest operation.
 */
#include "board/PositionKeyCalculator.h"

#include <algorithm>

namespace {

// The last move with a stone (or pass) at or above node; null when the line
// has none.
const MoveNode* lastStoneMove(const BaseNode* node)
{
    for (const BaseNode* n = node; n; n = n->up)
        if (n->isMove() && static_cast<const MoveNode*>(n)->hasStone)
            return static_cast<const MoveNode*>(n);
    return nullptr;
}

bool hasPosition(const BaseNode* node)
{
    return node && (node->isMove() || node->isRoot());
}

int sideOf(const MoveNode* move)
{
    // Only colour 1 counts as White; a null move or any other colour counts as Black.
    return move && move->color == 1 ? 1 : 0;
}

// True when every stone is the pass. A move of zero stones would also count, but addMove rejects
// it before this is called.
bool isPassMove(const KeyMove& move)
{
    for (int i = 0; i < move.stoneCount; ++i)
        if (!move.stones[i].isPass())
            return false;
    return true;
}

} // namespace

PositionKeyCalculator::PositionKeyCalculator(const PositionKeyTable& table)
    : table_(table)
{
}

void PositionKeyCalculator::loadLine(const BaseNode* node)
{
    black_.clear();
    white_.clear();
    // Walking up visits the newest stone first, so the lists are reversed afterwards to put the
    // oldest first.
    for (const BaseNode* n = node; n; n = n->up) {
        if (!n->isMove())
            continue;
        const auto* move = static_cast<const MoveNode*>(n);
        if (move->hasStone)
            addStone({move->x, move->y}, move->color);
    }
    std::reverse(black_.begin(), black_.end());
    std::reverse(white_.begin(), white_.end());
}

// Neither the colour nor the stones already on the line are consulted, so an occupied point counts
// as free here.
bool PositionKeyCalculator::isFree(BoardPoint point, int) const
{
    const int n = size();
    return point.isPass() || (point.x >= 0 && point.y >= 0 && point.x < n && point.y < n);
}

void PositionKeyCalculator::addStone(BoardPoint point, int colour)
{
    const int n = size();
    if (point.x < 0 || point.y < 0 || point.x >= n || point.y >= n)
        return;
    if (colour == 0)
        black_.push_back(point);
    else if (colour == 1)
        white_.push_back(point);
}

std::optional<std::uint64_t> PositionKeyCalculator::keyFor(int symmetry) const
{
    constexpr std::size_t kMaxStones = PositionKeyTable::kMaxStonesPerColour;
    if (symmetry < 0 || symmetry >= kSymmetryCount || black_.size() > kMaxStones
        || white_.size() > kMaxStones)
        return std::nullopt;
    const int n = size();
    std::uint64_t key = 0;
    // The lists are kept oldest first; slot i counts from the most recent.
    const auto addList = [&](const std::vector<BoardPoint>& stones, int colour) {
        const int count = static_cast<int>(stones.size());
        for (int j = 0; j < count; ++j) {
            const BoardPoint p = stones[static_cast<std::size_t>(j)];
            // The slot is twice the distance back from the most recent stone, plus the colour.
            // With black stones [a, b, c], c uses slot 0, b uses 2 and a uses 4, and the newest
            // white stone uses slot 1. The point index is x + size * y.
            key ^= table_.stoneKey(symmetry, p.x + n * p.y, 2 * (count - 1 - j) + colour);
        }
    };
    addList(black_, 0);
    addList(white_, 1);
    return key;
}

std::optional<std::uint64_t> PositionKeyCalculator::finalKey(int lastColour, bool lastIsPass) const
{
    std::optional<std::uint64_t> key = keyFor(0);
    if (!key)
        return std::nullopt;
    const int side = lastColour == 1 ? 1 : 0;
    // The side key is added only after a White move; a pass also adds the pass key of that side.
    if (side == 1)
        *key ^= table_.sideKey();
    if (lastIsPass)
        *key ^= table_.passKey(side);
    return key;
}

std::optional<std::uint64_t> PositionKeyCalculator::keyOfNode(const BaseNode* node)
{
    if (!hasPosition(node))
        return std::nullopt;
    loadLine(node);
    // A node without a stone takes its side from the nearest stone move above it. With none, Black
    // counts as the last mover, so the root's key is 0.
    const MoveNode* last = lastStoneMove(node);
    return finalKey(sideOf(last), last && last->isPass());
}

std::optional<std::uint64_t> PositionKeyCalculator::keyOfChild(const BaseNode* node, const KeyMove& move)
{
    if (!hasPosition(node))
        return std::nullopt;
    loadLine(node);
    const MoveNode* last = lastStoneMove(node);
    // The child is played by the opponent of the last stone move; when there is none, Black plays.
    const int colour = last ? 1 - sideOf(last) : 0;
    if (!addMove(move, colour))
        return std::nullopt;
    return finalKey(colour, isPassMove(move));
}

std::optional<std::uint64_t> PositionKeyCalculator::keyAfterMoves(
    const BaseNode* node, std::span<const KeyMove> moves)
{
    if (moves.empty())
        return keyOfNode(node);
    if (!hasPosition(node))
        return std::nullopt;
    loadLine(node);
    const MoveNode* last = lastStoneMove(node);
    // Starting from the last mover (White when there is none) and flipping before each move gives
    // the first move to the opponent and then alternates: from an empty line the moves go Black,
    // White, Black.
    int colour = last ? sideOf(last) : 1;
    for (const KeyMove& move : moves) {
        colour = 1 - colour;
        if (!addMove(move, colour))
            return std::nullopt;
    }
    return finalKey(colour, isPassMove(moves.back()));
}

bool PositionKeyCalculator::addMove(const KeyMove& move, int colour)
{
    // A move must have one or two stones, and each must be free. A failure may leave earlier
    // stones added, but the next node operation reloads the line.
    if (move.stoneCount < 1 || move.stoneCount > 2)
        return false;
    for (int i = 0; i < move.stoneCount; ++i) {
        if (!isFree(move.stones[i], colour))
            return false;
        addStone(move.stones[i], colour);
    }
    return true;
}
