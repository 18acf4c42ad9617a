#pragma once

#include "record/Node.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One position of a record's main line.
struct MainLineKey {
    int moveNumber = 0;
    // "root" for the root; otherwise the colour letter ("B", "W", "?") and the
    // SGF point in brackets ("B[dd]", "W[]" for a pass).
    std::string moveText;
    // Nothing when the line overflows the key table.
    std::optional<std::uint64_t> key;
};

// The board size a record declares in its root's SZ tag ("19", or "19:19"),
// or 19 when it declares none or one that no board supports.
int boardSizeOfRecord(const BranchNode* root);

// The root and every move (or pass) of the main line below it, following the
// first variation at every fork, with their position keys for a board of the
// given size (which must be 1..kMaxBoardSize). Variation heads and nodes
// without a stone are not positions of their own and are left out.
std::vector<MainLineKey> mainLineKeys(const BranchNode* root, int boardSize);

// "<move number> <move text> <key in decimal>", "none" for a missing key.
std::string formatMainLineKey(const MainLineKey& entry);
