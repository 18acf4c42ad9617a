#pragma once

#include "board/PositionKeyCalculator.h"
#include "db/KeyRecord.h"

#include <span>

// The position key table of a job-level search: the Hashkey of an editor
// node, of the child a move would create, and of the position after a
// sequence of moves, all computed with the identity symmetry. While it
// replays a move, a point may take a stone of a colour unless the line
// already holds a stone of that colour there.
//
// A copy of a position at loop depth 2 or more has a key of its own: the
// position's key XOR loopDepthKey(depth). Depths 0 and 1 leave the key as
// it is, so positions on no loop and the first occurrence of a repeated one
// keep the keys they were stored under.
class DBHashTable : public PositionKeyCalculator {
public:
    // The key mixed into copies at depth (0 for depths below 2). Stored keys
    // depend on it: never change it.
    static std::uint64_t loopDepthKey(int depth);

    // size must be 1..kMaxBoardSize.
    explicit DBHashTable(int size);

    // A point off the board (other than the pass) is never free.
    bool isFree(BoardPoint point, int colour) const override;

    // The empty record for a node that is neither a move nor the root.
    KeyRecord keyOfNode(const BaseNode* node, int loopDepth);
    // The child's key with the move's stones; the empty record as for
    // keyOfNode, or when a stone of the move is not free.
    KeyRecord keyOfChild(const BaseNode* node, const KeyMove& move, int loopDepth);
    // The first move is played by the side to move at node.
    KeyRecord keyAfterMoves(const BaseNode* node, std::span<const KeyMove> moves, int loopDepth);
};
