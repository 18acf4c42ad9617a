#pragma once

#include "board/TransformableBoard.h"

#include <cstdint>
#include <vector>

// The board of the Go document: rebuilds the position of a node from the
// tree (setup stones, moves, captures), decides whether a stone
// may be played, remembers the ko point, and marks the points where the tree
// continues as next-move hints.
//
// Cell states: 1 black stone, 2 white stone, 5 hint for a black move, 6 hint
// for a white move, 16 the pass marker (in the cell of the pass point), 0
// empty. A hint cell counts as empty for every rule: "holds a stone" means a
// stone bit without the hint bit.
//
// The grid spans -1..size in both directions: the board, a border ring, and
// the pass point.
class GoBoard : public TransformableBoard {
public:
    static constexpr int kDefaultSize = 19;
    static constexpr int kBlackStone = 1;
    static constexpr int kWhiteStone = 2;
    static constexpr int kHintBit = 4;
    static constexpr int kPassMarker = 16;

    GoBoard();
    // Sizes outside 1..kMaxBoardSize give the default size.
    explicit GoBoard(int size);

    // Rebuilds the grid for node: every node of the path from the root in
    // order, its setup points (AE, AW, AB) first, then its move with
    // captures (without a legality test, so an illegal record is still
    // shown); then the next-move hints and node's
    // marks. Points off the board are ignored. offBoard() tells whether some
    // move is shown off the board under the transformation; all moves are
    // placed regardless, since the position does not depend on the view.
    void setPosition(BaseNode* node) override;
    // Plays the stone of move with captures and ko; an off-board point or a
    // colour other than 0 and 1 places nothing and only ends a ko.
    void placeMove(MoveNode& move) override;
    bool isOnBoard(int x, int y) const override;
    // Sizes outside 1..kMaxBoardSize are ignored. The grid is reallocated
    // for the new size and cleared.
    void setSize(int size) override;
    // As placeStone for each point, consumed from the end of the list:
    // black first, then alternating; the pass and points that are off the
    // board or hold a stone do not take a turn.
    void placeStones(const std::vector<BoardPoint>& points) override;
    // Puts a stone on an empty (or hint) point and removes the groups it
    // captures; the pass point gets the pass marker. Occupied and off-board
    // points are ignored. A pass or a stone that captures anything but a
    // single stone ends any ko.
    void placeStone(int x, int y, bool white) override;

    // May the player who did not play previousColour (0 Black, any other
    // value White) put a stone on (x, y)? False for a point off the board or
    // holding a stone, for a suicide, and for retaking a ko (a stone on the
    // ko point that would capture exactly one stone). The position is left
    // unchanged.
    bool isLegalMove(int previousColour, int x, int y);
    // Plays the stone of the player who did not play previousColour when
    // the move is legal; returns whether it was played.
    bool playLegalMove(int previousColour, int x, int y);
    // Does the group of value v ^ 3 that contains (x, y) have a liberty? For
    // an empty (x, y): would a stone of value v ^ 3 put there have one? The
    // point (x, y) itself never counts as a liberty.
    bool hasLiberty(int v, int x, int y);

    // The stone removed by the last stone played when it captured exactly
    // one stone (the ko candidate); empty otherwise.
    const std::vector<BoardPoint>& captured() const { return captured_; }
    // The point where retaking is forbidden, or the pass point.
    BoardPoint koPoint() const { return ko_; }
    // 1 black, 2 white, 0 for anything else (empty, hint, off the board).
    int stoneAt(int x, int y) const;

private:
    int visitedIndex(int x, int y) const { return y * getWidth() + x; }
    // The number of stones of value colour that a stone of the other colour
    // at (x, y) captures; they are appended to taken and, with remove set,
    // taken off the board.
    int captureAround(int x, int y, int colour, std::vector<BoardPoint>& taken, bool remove);
    void playStone(int x, int y, int value, BaseNode* node);
    void endKo();
    // Applies the node's AE, AW and AB points, in that order, as they stand
    // (no captures); returns whether any point was set.
    bool placeSetupStones(const BaseNode* node);
    void markHints(BaseNode* node);
    // Marks first and the further pieces of its move below it (same colour
    // and move number), down to a fork or a leaf.
    void markHintChain(MoveNode* first);

    int workSize = 0;
    // One entry per point, index y * width + x: examined by the current flood fill.
    std::vector<std::uint8_t> visited;
    std::vector<BoardPoint> captured_;
    // Work list of the current flood fill; after a fill without liberty,
    // the stones of the group examined.
    std::vector<BoardPoint> group;
    std::size_t groupIndex = 0;
    BoardPoint ko_ = kPassPoint;
};
