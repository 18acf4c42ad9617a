/*
 * Builds on the position key calculator for one board size and turns each optional key into a
 * KeyRecord whose key is XORed with loopDepthKey of the given depth. A child's record also carries
 * the move's two stones and its stone count. isFree tightens the base rule so that a point already
 * holding a stone of that colour on the line is refused.
 */
#include "db/DBHashTable.h"

#include "base/Fatal.h"
#include "base/Numbers.h"

#include <algorithm>

namespace {

// A size without a key table ends the program through fatalError, so the calculator is never built
// without a table.
const PositionKeyTable& tableForSize(int size)
{
    const PositionKeyTable* table = PositionKeyTable::forSize(size);
    if (!table)
        fatalError("Position key table", "No position keys for a board of size " + formatInt(size) + ".");
    return *table;
}

// An absent key gives the default KeyRecord. Depths below 2 XOR with 0, so key K at depth 1 stays
// K, while at depth 2 it becomes K ^ loopDepthKey(2).
KeyRecord recordOf(std::optional<std::uint64_t> key, int loopDepth)
{
    KeyRecord record;
    if (key)
        record.key = *key ^ DBHashTable::loopDepthKey(loopDepth);
    return record;
}

} // namespace

std::uint64_t DBHashTable::loopDepthKey(int depth)
{
    // Depths 0 and 1, and any negative depth, leave keys unchanged.
    if (depth < 2)
        return 0;
    // SplitMix64 of the depth: well spread, and never 0 for these inputs.
    std::uint64_t z = static_cast<std::uint64_t>(depth) * 0x9E3779B97F4A7C15ull + 0x4C6F6F7044657074ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// tableForSize runs inside the base initializer, so a size without a table stops the program
// before the base is built.
DBHashTable::DBHashTable(int size)
    : PositionKeyCalculator(tableForSize(size))
{
}

bool DBHashTable::isFree(BoardPoint point, int colour) const
{
    // Both checks must pass. Colour 0 is looked up in blackStones and any other colour in
    // whiteStones.
    if (!PositionKeyCalculator::isFree(point, colour))
        return false;
    const std::vector<BoardPoint>& stones = colour == 0 ? blackStones() : whiteStones();
    return std::find(stones.begin(), stones.end(), point) == stones.end();
}

KeyRecord DBHashTable::keyOfNode(const BaseNode* node, int loopDepth)
{
    return recordOf(PositionKeyCalculator::keyOfNode(node), loopDepth);
}

KeyRecord DBHashTable::keyOfChild(const BaseNode* node, const KeyMove& move, int loopDepth)
{
    std::optional<std::uint64_t> key = PositionKeyCalculator::keyOfChild(node, move);
    // With no key, the record carries no stones either, so callers never see a move without its
    // key.
    if (!key)
        return KeyRecord {};
    KeyRecord record = recordOf(key, loopDepth);
    record.first = move.stones[0];
    record.second = move.stones[1];
    record.stoneCount = move.stoneCount;
    return record;
}

KeyRecord DBHashTable::keyAfterMoves(const BaseNode* node, std::span<const KeyMove> moves, int loopDepth)
{
    return recordOf(PositionKeyCalculator::keyAfterMoves(node, moves), loopDepth);
}
