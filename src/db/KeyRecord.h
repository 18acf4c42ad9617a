#pragma once

#include "board/BoardPoint.h"

#include <cstdint>

// The result of a key operation of the position key table. The empty record
// (key 0, no stones) answers an operation that has no position.
struct KeyRecord {
    std::uint64_t key = 0;
    BoardPoint first = kPassPoint;
    BoardPoint second = kPassPoint;
    int stoneCount = 1;
    // The board symmetry the key was computed with; always the identity.
    int symmetry = 0;

    friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};
