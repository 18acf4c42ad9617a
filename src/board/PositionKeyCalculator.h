#pragma once

#include "board/BoardPoint.h"
#include "board/PositionKeyTable.h"
#include "record/Node.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A move of one or two stones for the key operations; a pass is kPassPoint.
struct KeyMove {
    BoardPoint stones[2] = {kPassPoint, kPassPoint};
    int stoneCount = 1;
};

// Computes the position key (the Hashkey of job-level databases): an
// unsigned 64-bit hash of the stones of a line of play and the side to move.
//
// The key of a line is the XOR of K8[0][x + size * y][2i] over the i-th most
// recent black stone (x, y) and K8[0][...][2i + 1] over the i-th most recent
// white stone, then XOR S when the last move is White's, and XOR P[colour of
// the last move] when the last move is a pass. Only stones on the board are
// in the lists; passes and captures are not. The root's key is 0. A line
// with more than PositionKeyTable::kMaxStonesPerColour stones of one colour
// has no key.
//
// The calculator holds the stone lists of the line of the last operation;
// every node operation starts by loading the line again. Colour 0 is Black,
// 1 White; moves of any other colour are not stones of either list.
class PositionKeyCalculator {
public:
    explicit PositionKeyCalculator(const PositionKeyTable& table);
    virtual ~PositionKeyCalculator() = default;

    const PositionKeyTable& table() const { return table_; }
    int size() const { return table_.size(); }

    // Empties both lists, then puts in every stone of the line from the
    // root to node that is on the board (none for a null node).
    void loadLine(const BaseNode* node);
    // May a stone of colour be added to the line? Here: when it is on the
    // board or the pass. Subclasses may narrow it.
    virtual bool isFree(BoardPoint point, int colour) const;
    // Makes point the most recent stone of its colour; the pass and points
    // off the board leave the lists alone.
    void addStone(BoardPoint point, int colour);
    // The XOR of the stone keys of both lists under symmetry; nothing when a
    // list is longer than the table allows or symmetry is out of range.
    std::optional<std::uint64_t> keyFor(int symmetry) const;
    // keyFor(0) with the side and pass keys of the last move.
    std::optional<std::uint64_t> finalKey(int lastColour, bool lastIsPass) const;

    // Stones of the loaded line, oldest first.
    const std::vector<BoardPoint>& blackStones() const { return black_; }
    const std::vector<BoardPoint>& whiteStones() const { return white_; }

    // The key of node's position: the root or a move node (a node without a
    // stone has the key of the position it shows). Nothing for a null node,
    // a variation head, or a line that overflows the table.
    std::optional<std::uint64_t> keyOfNode(const BaseNode* node);
    // The key of the child that move would create below node, played by the
    // side to move at node. Nothing as for keyOfNode, or when a stone is not
    // free.
    std::optional<std::uint64_t> keyOfChild(const BaseNode* node, const KeyMove& move);
    // The key after moves played in turn from node, the first by the side
    // to move at node. No moves: keyOfNode(node).
    std::optional<std::uint64_t> keyAfterMoves(const BaseNode* node, std::span<const KeyMove> moves);

private:
    bool addMove(const KeyMove& move, int colour);

    const PositionKeyTable& table_;
    std::vector<BoardPoint> black_;
    std::vector<BoardPoint> white_;
};
