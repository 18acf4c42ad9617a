#pragma once

#include "board/BoardSymmetry.h"

#include <array>
#include <cstdint>
#include <vector>

// The random keys of the position key for one board size.
//
// All keys come from MT19937-64 seeded with 0, drawn in this order: for x
// from 0 to size-1, for y from 0 to size-1, for slot k from 0 to 721 the
// stone key K[x + size * y][k]; then the 722 pass keys P[0..721]; then the
// side key S. Changing the order or the generator changes every Hashkey
// stored in job-level databases.
//
// A stone's slot is 2i for the i-th most recent black stone of a line and
// 2i + 1 for the i-th most recent white one, so a line may hold at most
// kMaxStonesPerColour stones of each colour.
class PositionKeyTable {
public:
    static constexpr int kListSlots = 722;
    static constexpr int kMaxStonesPerColour = kListSlots / 2;

    // size must be 1..kMaxBoardSize.
    explicit PositionKeyTable(int size);

    // The shared table of a size, built on first use and kept for the rest
    // of the process; null for a size outside 1..kMaxBoardSize. Safe to call
    // from any thread.
    static const PositionKeyTable* forSize(int size);

    int size() const { return size_; }
    // K8[symmetry][point][slot]: the key that a stone on point (x + size * y)
    // of the position transformed by symmetry takes, i.e.
    // K8[s][transform_s(p)][k] = K[p][k]. Arguments must be in range.
    std::uint64_t stoneKey(int symmetry, int point, int slot) const
    {
        return stones_[static_cast<std::size_t>(
                           sourcePoint_[static_cast<std::size_t>(symmetry)][static_cast<std::size_t>(point)])
                * kListSlots
            + static_cast<std::size_t>(slot)];
    }
    std::uint64_t passKey(int index) const { return passes_[static_cast<std::size_t>(index)]; }
    std::uint64_t sideKey() const { return side_; }

private:
    int size_;
    std::vector<std::uint64_t> stones_;
    std::vector<std::uint64_t> passes_;
    std::uint64_t side_ = 0;
    // For each symmetry, the point of K whose keys a transformed point takes:
    // the 8 symmetry tables without copying the keys eight times.
    std::array<std::vector<int>, kSymmetryCount> sourcePoint_;
};
