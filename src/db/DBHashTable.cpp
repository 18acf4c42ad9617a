#include "db/DBHashTable.h"

#include "base/Fatal.h"
#include "base/Numbers.h"

#include <algorithm>

namespace {

const PositionKeyTable& tableForSize(int size)
{
    const PositionKeyTable* table = PositionKeyTable::forSize(size);
    if (!table)
        fatalError("Position key table", "No position keys for a board of size " + formatInt(size) + ".");
    return *table;
}

KeyRecord recordOf(std::optional<std::uint64_t> key)
{
    KeyRecord record;
    record.key = key.value_or(0);
    return record;
}

} // namespace

DBHashTable::DBHashTable(int size)
    : PositionKeyCalculator(tableForSize(size))
{
}

bool DBHashTable::isFree(BoardPoint point, int colour) const
{
    if (!PositionKeyCalculator::isFree(point, colour))
        return false;
    const std::vector<BoardPoint>& stones = colour == 0 ? blackStones() : whiteStones();
    return std::find(stones.begin(), stones.end(), point) == stones.end();
}

KeyRecord DBHashTable::keyOfNode(const BaseNode* node, int)
{
    return recordOf(PositionKeyCalculator::keyOfNode(node));
}

KeyRecord DBHashTable::keyOfChild(const BaseNode* node, const KeyMove& move, int)
{
    std::optional<std::uint64_t> key = PositionKeyCalculator::keyOfChild(node, move);
    if (!key)
        return KeyRecord {};
    KeyRecord record = recordOf(key);
    record.first = move.stones[0];
    record.second = move.stones[1];
    record.stoneCount = move.stoneCount;
    return record;
}

KeyRecord DBHashTable::keyAfterMoves(const BaseNode* node, std::span<const KeyMove> moves, int)
{
    return recordOf(PositionKeyCalculator::keyAfterMoves(node, moves));
}
