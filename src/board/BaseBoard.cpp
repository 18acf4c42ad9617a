/*
 * Fills a bounds-checked grid with a node's position. setPosition clears the grid and both mark
 * tables, passes each move of the path to placeMove from the root down, then draws the node's SYM
 * and BG marks. Cells lie in one vector, column by column. Each cell holds its marks as indices
 * into the symbol and background tables; equal marks share one entry, and the tables stop growing
 * at kMaxMarkEntries. Here placeMove does nothing and isOnBoard gives false.
 */
#include "board/BaseBoard.h"

#include "record/MarkTags.h"
#include "record/TagTable.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Calls visit(point) for each item of a comma-separated point list, up to the
// first empty item.
template <typename Visit> void forEachListPoint(std::string_view list, Visit visit)
{
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        // An empty item ends the list, so "aa,,bb" visits aa only; an item that parseMarkPoint
        // refuses is skipped.
        if (item.empty())
            return;
        if (auto point = parseMarkPoint(item))
            visit(BoardPoint {point->x, point->y});
        if (comma == std::string_view::npos)
            return;
        list.remove_prefix(comma + 1);
    }
}

} // namespace

BaseBoard::BaseBoard(int minX, int minY, int maxX, int maxY)
{
    resize(minX, minY, maxX, maxY);
}

void BaseBoard::setPosition(BaseNode* node)
{
    clear();
    // Moves come root first, so placeMove sees them in the order they were played.
    for (MoveNode* move : movesOfPath(node))
        placeMove(*move);
    drawMarks(node);
}

void BaseBoard::placeMove(MoveNode&)
{
}

bool BaseBoard::isOnBoard(int, int) const
{
    return false;
}

void BaseBoard::resize(int minX, int minY, int maxX, int maxY)
{
    minX_ = minX;
    minY_ = minY;
    // An upper bound below its lower bound is raised to lower - 1, giving zero columns or rows.
    // For example, resize(0, 0, -5, 3) leaves maxX at -1, with 0 columns, 4 rows and no cells.
    maxX_ = std::max(maxX, minX - 1);
    maxY_ = std::max(maxY, minY - 1);
    columns_ = maxX_ - minX_ + 1;
    rows_ = maxY_ - minY_ + 1;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), BoardCell {});
    clear();
}

void BaseBoard::clear()
{
    std::fill(cells_.begin(), cells_.end(), BoardCell {});
    symbolTable_.clear();
    backgroundTable_.clear();
}

void BaseBoard::setCell(int x, int y, int state)
{
    if (BoardCell* c = mutableCell(x, y))
        c->state = state;
}

bool BaseBoard::inGrid(int x, int y) const
{
    return x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_;
}

const BoardCell* BaseBoard::cell(int x, int y) const
{
    if (!inGrid(x, y))
        return nullptr;
    // Column-major order: with minX = minY = 0 and 19 rows, point (2, 3) is cell 2 * 19 + 3 = 41.
    return &cells_[static_cast<std::size_t>(x - minX_) * static_cast<std::size_t>(rows_)
        + static_cast<std::size_t>(y - minY_)];
}

BoardCell* BaseBoard::mutableCell(int x, int y)
{
    // Casting away const is allowed because the board is not const inside this non-const member.
    return const_cast<BoardCell*>(std::as_const(*this).cell(x, y));
}

int BaseBoard::state(int x, int y) const
{
    const BoardCell* c = cell(x, y);
    return c ? c->state : 0;
}

void BaseBoard::drawMarks(const BaseNode* node)
{
    if (!node)
        return;
    const std::vector<std::string> symbols = readTagValues(node, "SYM");
    // SYM values come in pairs: a head "text,colour,..." and a point list. An odd last value is
    // ignored.
    for (std::size_t i = 0; i + 1 < symbols.size(); i += 2) {
        std::string_view head = symbols[i];
        std::size_t comma = head.find(',');
        SymbolMark mark;
        mark.text = std::string(head.substr(0, comma));
        if (comma != std::string_view::npos) {
            std::string_view colour = head.substr(comma + 1);
            colour = colour.substr(0, colour.find(','));
            mark.colour = parseColourText(colour).value_or(0);
        }
        forEachListPoint(symbols[i + 1], [&](BoardPoint p) {
            BoardCell* c = mutableCell(p.x, p.y);
            if (!c)
                return;
            // A full table gives -1, which leaves the cell's earlier symbol in place.
            int index = symbolIndex(mark);
            if (index >= 0)
                c->symbol = index;
        });
    }
    const std::vector<std::string> backgrounds = readTagValues(node, "BG");
    for (std::size_t i = 0; i + 1 < backgrounds.size(); i += 2) {
        std::optional<MarkColour> colour = parseColourText(backgrounds[i]);
        if (!colour)
            continue;
        forEachListPoint(backgrounds[i + 1], [&](BoardPoint p) {
            BoardCell* c = mutableCell(p.x, p.y);
            if (!c)
                return;
            int index = backgroundIndex(*colour);
            if (index >= 0)
                c->background = index;
        });
    }
}

int BaseBoard::symbolIndex(const SymbolMark& mark)
{
    auto it = std::find_if(symbolTable_.begin(), symbolTable_.end(),
        [&](const SymbolMark& entry) { return entry.text == mark.text && entry.colour == mark.colour; });
    if (it != symbolTable_.end())
        return static_cast<int>(it - symbolTable_.begin());
    // The 101st distinct entry is refused; an entry already in the table is found above and never
    // counts against the limit.
    if (symbolTable_.size() >= kMaxMarkEntries)
        return -1;
    symbolTable_.push_back(mark);
    // symbolCount is size - 1, which is the index of the entry just added.
    return symbolCount();
}

int BaseBoard::backgroundIndex(MarkColour colour)
{
    auto it = std::find(backgroundTable_.begin(), backgroundTable_.end(), colour);
    if (it != backgroundTable_.end())
        return static_cast<int>(it - backgroundTable_.begin());
    if (backgroundTable_.size() >= kMaxMarkEntries)
        return -1;
    backgroundTable_.push_back(colour);
    return backgroundCount();
}

std::vector<MoveNode*> BaseBoard::movesOfPath(BaseNode* node)
{
    std::vector<MoveNode*> moves;
    // Walks up the up links, skipping nodes that are not moves and moves whose hasStone is false.
    for (BaseNode* n = node; n; n = n->up) {
        if (!n->isMove())
            continue;
        auto* move = static_cast<MoveNode*>(n);
        if (move->hasStone)
            moves.push_back(move);
    }
    // The moves are collected from the node up, so they are reversed to give root-first order.
    std::reverse(moves.begin(), moves.end());
    return moves;
}
