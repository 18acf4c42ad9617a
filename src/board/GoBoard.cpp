/*
 * Rebuilds and edits a Go position in the grid of TransformableBoard. setPosition clears the grid
 * and replays the path from the root, each node's setup points before its move. Every stone goes
 * through playStone, which removes captured groups through captureAround and records a ko when
 * exactly one stone falls. captureAround and isLegalMove rest on hasLiberty, a flood fill that
 * shares the visited, group and groupIndex members and leaves the examined group in group when it
 * finds no liberty. Hints and marks are written last, and rules read hint cells as empty.
 */
#include "board/GoBoard.h"

#include "record/TagTable.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Every scan of the neighbours of a point visits them in this order.
constexpr BoardPoint kNeighbourSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool validSize(int size)
{
    return size >= 1 && size <= kMaxBoardSize;
}

MoveNode* asStoneMove(BaseNode* node)
{
    if (!node || !node->isMove())
        return nullptr;
    auto* move = static_cast<MoveNode*>(node);
    return move->hasStone ? move : nullptr;
}

// The first node with a stone below node, following the first variation at
// every fork.
MoveNode* firstStoneBelow(const BaseNode* node)
{
    for (BaseNode* n = node ? node->down : nullptr; n; n = n->down)
        if (MoveNode* move = asStoneMove(n))
            return move;
    return nullptr;
}

// Maps a record colour to a cell value: 0 gives kBlackStone and 1 gives kWhiteStone. Any other
// colour gives 0, which callers treat as nothing to place.
int stoneValue(int colour)
{
    if (colour == 0)
        return GoBoard::kBlackStone;
    if (colour == 1)
        return GoBoard::kWhiteStone;
    return 0;
}

} // namespace

GoBoard::GoBoard()
    : GoBoard(kDefaultSize)
{
}

GoBoard::GoBoard(int size)
    : TransformableBoard(-1, -1, kDefaultSize, kDefaultSize, kDefaultSize, kDefaultSize, kPassPoint)
{
    // The qualified call runs this class's setSize, so the grid, visited and the ko are all set up
    // here; an invalid size falls back to kDefaultSize.
    GoBoard::setSize(validSize(size) ? size : kDefaultSize);
}

void GoBoard::setSize(int size)
{
    if (!validSize(size))
        return;
    setBoardSize(size, size);
    resize(-1, -1, size, size);
    // visited holds one byte per point, indexed by visitedIndex (y * width + x), so it must follow
    // the size; a size of 19 gives 361 entries.
    workSize = size * size;
    visited.assign(static_cast<std::size_t>(workSize), 0);
    group.clear();
    groupIndex = 0;
    endKo();
}

bool GoBoard::isOnBoard(int x, int y) const
{
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
}

int GoBoard::stoneAt(int x, int y) const
{
    if (!isOnBoard(x, y))
        return 0;
    // Masking with 3 keeps the stone bits, 1 or 2. A hint (5 or 6) reads as 0, and so does the
    // pass marker 16.
    int s = state(x, y);
    return (s & kHintBit) ? 0 : (s & 3);
}

void GoBoard::setPosition(BaseNode* node)
{
    clear();
    setOffBoard(false);
    endKo();
    if (!node)
        return;
    std::vector<BaseNode*> path;
    // The path is collected from node up to the root and then replayed in reverse, so the root
    // comes first.
    for (BaseNode* n = node; n; n = n->up)
        path.push_back(n);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        // Setup stones of any node on the path (the root's, or those of a
        // diagram in a variation) come before the node's move.
        BaseNode* n = *it;
        // Setup changes the position without a move, so a ko from before it no longer applies.
        if (placeSetupStones(n))
            endKo();
        MoveNode* move = asStoneMove(n);
        if (!move)
            continue;
        if (fallsOffBoard(*move))
            setOffBoard(true);
        placeMove(*move);
    }
    // Hints come after all moves, so they land only on points left empty; marks are drawn over
    // them last.
    markHints(node);
    drawMarks(node);
}

void GoBoard::placeMove(MoveNode& move)
{
    if (move.isPass()) {
        // A pass is recorded in the cell at the pass point, when the grid gives one, and ends any
        // ko.
        if (BoardCell* c = mutableCell(move.x, move.y)) {
            c->state = kPassMarker;
            c->node = &move;
        }
        endKo();
        return;
    }
    int value = stoneValue(move.color);
    if (value == 0 || !isOnBoard(move.x, move.y)) {
        endKo();
        return;
    }
    playStone(move.x, move.y, value, &move);
}

void GoBoard::placeStones(const std::vector<BoardPoint>& points)
{
    bool white = false;
    // Walks the list from its end. For [a, b, c] on empty points, c gets black, b white and a
    // black; if b already held a stone, a would get white.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (it->isPass()) {
            // The pass goes through placeStone, which sets the marker and ends a ko. An existing
            // marker is not set again, and the pass does not flip the colour.
            if (state(it->x, it->y) != kPassMarker)
                placeStone(it->x, it->y, false);
            continue;
        }
        if (!isOnBoard(it->x, it->y) || stoneAt(it->x, it->y) != 0)
            continue;
        placeStone(it->x, it->y, white);
        white = !white;
    }
}

void GoBoard::placeStone(int x, int y, bool white)
{
    if (BoardPoint {x, y} == kPassPoint) {
        setCell(x, y, kPassMarker);
        endKo();
        return;
    }
    if (!isOnBoard(x, y) || stoneAt(x, y) != 0)
        return;
    playStone(x, y, white ? kWhiteStone : kBlackStone, nullptr);
}

bool GoBoard::isLegalMove(int previousColour, int x, int y)
{
    if (!isOnBoard(x, y) || stoneAt(x, y) != 0)
        return false;
    // v is the stone value of the player who moved last and w = 3 - v that of the player to move:
    // previousColour 0 gives v = 1 and w = 2, so White is to move.
    const int v = previousColour == 0 ? kBlackStone : kWhiteStone;
    const int w = 3 - v;
    // hasLiberty floods with v ^ 3 = w, so this asks whether a w stone here would have a liberty;
    // if it would, no capture is needed.
    if (hasLiberty(v, x, y))
        return true;
    // Otherwise a w stone is put in for a moment, so captureAround sees (x, y) as a stone and not
    // as a liberty. The stones are counted without removing any, and the cell is restored before
    // returning.
    BoardCell* target = mutableCell(x, y);
    const int saved = target->state;
    target->state = w;
    std::vector<BoardPoint> taken;
    const int stones = captureAround(x, y, v, taken, false);
    target->state = saved;
    if (stones == 0)
        return false;
    // Capturing exactly one stone by playing on the ko point is the forbidden retake; capturing
    // two or more there is allowed.
    return !(BoardPoint {x, y} == ko_ && stones == 1);
}

bool GoBoard::playLegalMove(int previousColour, int x, int y)
{
    if (!isLegalMove(previousColour, x, y))
        return false;
    playStone(x, y, previousColour == 0 ? kWhiteStone : kBlackStone, nullptr);
    return true;
}

bool GoBoard::hasLiberty(int v, int x, int y)
{
    if (!isOnBoard(x, y))
        return false;
    const int own = v ^ 3;
    // Each call starts a fresh fill over the whole board.
    std::fill(visited.begin(), visited.end(), 0);
    group.clear();
    group.push_back({x, y});
    // The start point is marked seen first, so even when it is empty it is never its own liberty.
    visited[static_cast<std::size_t>(visitedIndex(x, y))] = 1;
    for (groupIndex = 0; groupIndex < group.size(); ++groupIndex) {
        const BoardPoint p = group[groupIndex];
        for (const BoardPoint& step : kNeighbourSteps) {
            const int nx = p.x + step.x;
            const int ny = p.y + step.y;
            if (!isOnBoard(nx, ny))
                continue;
            std::uint8_t& seen = visited[static_cast<std::size_t>(visitedIndex(nx, ny))];
            if (seen)
                continue;
            const int stone = stoneAt(nx, ny);
            // Any empty neighbour, hint cells included, is a liberty. group is emptied so that
            // callers never read a partial group.
            if (stone == 0) {
                group.clear();
                groupIndex = 0;
                return true;
            }
            if (stone == own) {
                seen = 1;
                group.push_back({nx, ny});
            }
        }
    }
    // No liberty was found, so group now holds every stone of the group, the start point included,
    // for captureAround to read.
    return false;
}

int GoBoard::captureAround(int x, int y, int colour, std::vector<BoardPoint>& taken, bool remove)
{
    int stones = 0;
    for (const BoardPoint& step : kNeighbourSteps) {
        const BoardPoint n {x + step.x, y + step.y};
        if (stoneAt(n.x, n.y) != colour)
            continue;
        // A group that touches (x, y) on two sides is reached twice; once its stones are in taken,
        // it is not counted again.
        if (std::find(taken.begin(), taken.end(), n) != taken.end())
            continue;
        // colour ^ 3 makes hasLiberty flood with colour itself; when it returns false, group lists
        // the captured stones.
        if (hasLiberty(colour ^ 3, n.x, n.y))
            continue;
        stones += static_cast<int>(group.size());
        for (const BoardPoint& p : group) {
            taken.push_back(p);
            if (remove) {
                BoardCell* c = mutableCell(p.x, p.y);
                c->state = 0;
                c->node = nullptr;
            }
        }
    }
    return stones;
}

void GoBoard::playStone(int x, int y, int value, BaseNode* node)
{
    BoardCell* target = mutableCell(x, y);
    target->state = value;
    target->node = node;
    captured_.clear();
    // value ^ 3 is the opponent's colour. A single captured stone becomes the ko point; zero or
    // several captures end the ko and leave captured_ empty.
    if (captureAround(x, y, value ^ 3, captured_, true) == 1)
        ko_ = captured_.front();
    else
        endKo();
}

void GoBoard::endKo()
{
    captured_.clear();
    ko_ = kPassPoint;
}

bool GoBoard::placeSetupStones(const BaseNode* node)
{
    // Most nodes carry no setup; their tags are not parsed for it.
    const std::string_view text = node->tagText.view();
    // When the node's tags are not cached, a text search for the three ids decides whether they
    // are parsed at all.
    const bool mayHaveSetup = hasCachedTags(node) || text.find("AB[") != std::string_view::npos
        || text.find("AW[") != std::string_view::npos || text.find("AE[") != std::string_view::npos;
    if (!mayHaveSetup)
        return false;
    bool placed = false;
    // AE empties points first; a point in both AB and AW ends up black.
    const std::pair<const char*, int> setups[] = {{"AE", 0}, {"AW", kWhiteStone}, {"AB", kBlackStone}};
    for (const auto& [id, value] : setups) {
        for (const std::string& list : readTagValues(node, id)) {
            for (const BoardPoint& p : parsePointList(list, getWidth())) {
                if (!isOnBoard(p.x, p.y))
                    continue;
                BoardCell* c = mutableCell(p.x, p.y);
                c->state = value;
                // Setup stones belong to no move, so the node link is cleared.
                c->node = nullptr;
                placed = true;
            }
        }
    }
    return placed;
}

void GoBoard::markHints(BaseNode* node)
{
    BaseNode* h = node;
    // With a fork directly below node, hints come from the first stone of every variation;
    // otherwise they come from node's own line.
    if (node->down && node->down->isBranch())
        h = node->down;
    // A non-root variation head moves to its leftmost sibling, so the loop below visits every
    // variation.
    if (h->isBranch() && !h->isRoot())
        while (h->getLeft())
            h = h->getLeft();
    if (h->isMove()) {
        markHintChain(firstStoneBelow(h));
    } else {
        for (BaseNode* b = h; b; b = b->getRight())
            markHintChain(firstStoneBelow(b));
    }
    // At the first move of a variation, sibling variations that open on the
    // same point continue from the same position: show their next moves too.
    MoveNode* move = asStoneMove(node);
    BaseNode* head = node->up;
    if (!move || !head || !head->isBranch() || head->isRoot())
        return;
    while (head->getLeft())
        head = head->getLeft();
    for (BaseNode* b = head; b; b = b->getRight()) {
        // node's own variation is skipped. A sibling is followed only when its first stone is on
        // node's point, and the colour is not compared; the chain after that stone is hinted.
        MoveNode* first = b == node->up ? nullptr : firstStoneBelow(b);
        if (first && first->x == move->x && first->y == move->y)
            markHintChain(firstStoneBelow(first));
    }
}

void GoBoard::markHintChain(MoveNode* first)
{
    if (!first)
        return;
    const int value = stoneValue(first->color);
    if (value == 0)
        return;
    // The chain runs down while nodes are moves, so a branch node (a fork) or the end of the line
    // stops it. Moves without a stone are stepped over.
    for (BaseNode* n = first; n && n->isMove(); n = n->down) {
        auto* move = static_cast<MoveNode*>(n);
        if (!move->hasStone)
            continue;
        // A different colour or move number starts the next move, which is not hinted.
        if (move->color != first->color || move->moveNumber != first->moveNumber)
            return;
        // A stone set up in between may still stand on the point: the
        // hint does not hide it.
        if ((isOnBoard(move->x, move->y) && stoneAt(move->x, move->y) == 0) || move->isPass()) {
            // A hint cell holds the stone value plus kHintBit: 5 for black, 6 for white.
            BoardCell* c = mutableCell(move->x, move->y);
            c->state = value | kHintBit;
            c->node = move;
        }
    }
}
