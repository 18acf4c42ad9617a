/*
 * Builds one board size's random keys for the position key, plus one point map per symmetry so
 * stoneKey() can read transformed keys without copying them. forSize() gives out a single shared
 * table per size, built on first request under a lock.
 */
#include "board/PositionKeyTable.h"

#include <map>
#include <memory>
#include <mutex>
#include <random>

PositionKeyTable::PositionKeyTable(int size)
    : size_(size)
{
    const std::size_t points = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    // The fixed seed gives the same keys on every run, but only if the loops below draw in exactly
    // the documented x, y, slot order, then the pass keys, then the side key.
    std::mt19937_64 generator(0);
    stones_.resize(points * kListSlots);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            for (int k = 0; k < kListSlots; ++k)
                stones_[static_cast<std::size_t>(x + size * y) * kListSlots + static_cast<std::size_t>(k)]
                    = generator();
    passes_.resize(kListSlots);
    for (std::uint64_t& key : passes_)
        key = generator();
    side_ = generator();

    // sourcePoint_[s] inverts symmetry s: point p is stored at the index of its image, so
    // stoneKey(s, image, k) reads K[p][k].
    for (int s = 0; s < kSymmetryCount; ++s) {
        std::vector<int>& source = sourcePoint_[static_cast<std::size_t>(s)];
        source.resize(points);
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) {
                BoardPoint image = symmetryTransform(s, size, {x, y});
                source[static_cast<std::size_t>(image.x + size * image.y)] = x + size * y;
            }
    }
}

const PositionKeyTable* PositionKeyTable::forSize(int size)
{
    if (size < 1 || size > kMaxBoardSize)
        return nullptr;
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<PositionKeyTable>> tables;
    std::lock_guard lock(mutex);
    // Tables are never erased from the map, so a returned pointer stays valid for the rest of the
    // process.
    std::unique_ptr<PositionKeyTable>& table = tables[size];
    if (!table)
        table = std::make_unique<PositionKeyTable>(size);
    return table.get();
}
