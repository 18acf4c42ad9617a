#pragma once

#include "board/BoardPoint.h"
#include "record/MarkTags.h"
#include "record/Node.h"

#include <cstdint>
#include <string>
#include <vector>

// One point of the grid.
struct BoardCell {
    // Stone and marker bits; 0 is an empty point (see GoBoard for the values).
    std::int32_t state = 0;
    std::int32_t spare = 0;
    // Index into the board's symbol table, -1 for none.
    std::int32_t symbol = -1;
    // Index into the board's background table, -1 for none.
    std::int32_t background = -1;
    // The tree node that put the stone or hint here, or null. Not owned.
    BaseNode* node = nullptr;
};

struct SymbolMark {
    std::string text;
    MarkColour colour = 0;
};

// The position shown for one node: a grid of cells addressed by (x, y) with
// minX <= x <= maxX and minY <= y <= maxY, plus the symbol and background
// tables the cells' mark indices refer to. Every access is checked against
// the grid: reading outside it gives nothing, writing outside it is ignored,
// so a point from a file, a tag or a mark can never reach past the grid.
class BaseBoard {
public:
    // Tables hold at most this many entries; a mark that would need another
    // entry is not drawn.
    static constexpr int kMaxMarkEntries = 100;

    BaseBoard(int minX, int minY, int maxX, int maxY);
    virtual ~BaseBoard() = default;
    BaseBoard(const BaseBoard&) = delete;
    BaseBoard& operator=(const BaseBoard&) = delete;

    // Fills the grid with the position of node (null: an empty grid). The
    // grid keeps pointers to the nodes of the path; rebuild it after the tree
    // changes.
    virtual void setPosition(BaseNode* node);
    virtual void placeMove(MoveNode& move);
    virtual bool isOnBoard(int x, int y) const;

    // Reallocates the grid for new bounds and clears it; empty bounds give
    // an empty grid.
    void resize(int minX, int minY, int maxX, int maxY);
    // Every cell empty and unmarked; both mark tables empty.
    void clear();
    void setCell(int x, int y, int state);

    bool inGrid(int x, int y) const;
    // Null outside the grid.
    const BoardCell* cell(int x, int y) const;
    // 0 outside the grid.
    int state(int x, int y) const;

    // Fills the mark tables and the cells' mark indices from node's SYM and
    // then its BG tag; a later mark at a cell replaces an earlier one. Only
    // node's own marks are drawn. A SYM head whose colour text is malformed
    // or missing is drawn in black; a BG pair whose head is not a colour
    // text is skipped; points that are malformed or outside the grid are
    // skipped.
    void drawMarks(const BaseNode* node);

    const std::vector<SymbolMark>& symbolTable() const { return symbolTable_; }
    const std::vector<MarkColour>& backgroundTable() const { return backgroundTable_; }
    // Index of the last table entry, -1 when the table is empty.
    int symbolCount() const { return static_cast<int>(symbolTable_.size()) - 1; }
    int backgroundCount() const { return static_cast<int>(backgroundTable_.size()) - 1; }

    int minX() const { return minX_; }
    int maxX() const { return maxX_; }
    int minY() const { return minY_; }
    int maxY() const { return maxY_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

protected:
    BoardCell* mutableCell(int x, int y);
    // The nodes from node up to the root that carry a stone or a pass, in
    // root-to-node order.
    static std::vector<MoveNode*> movesOfPath(BaseNode* node);

private:
    int symbolIndex(const SymbolMark& mark);
    int backgroundIndex(MarkColour colour);

    std::vector<BoardCell> cells_;
    std::vector<SymbolMark> symbolTable_;
    std::vector<MarkColour> backgroundTable_;
    int minX_ = 0;
    int maxX_ = -1;
    int minY_ = 0;
    int maxY_ = -1;
    int columns_ = 0;
    int rows_ = 0;
};
