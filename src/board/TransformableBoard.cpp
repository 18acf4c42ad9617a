/*
 * Keeps a board grid whose view can be rotated, mirrored and shifted about the board centre.
 * transformForward() maps tree points to shown points and transformInverse() maps them back.
 * setPosition() replays the path and stops at the first move that would be shown off the board.
 * applyTransformToTree() rewrites moves, setup points and marks throughout the tree with the same
 * mapping, then clears the transformation. The fixed point is left unchanged by every mapping.
 */
#include "board/TransformableBoard.h"

#include "record/GameTree.h"
#include "record/TagTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// Quarter turns about the origin, counter to the view's screen order:
// 1 maps (x, y) to (y, -x).
BoardPoint rotate(BoardPoint p, int quarterTurns)
{
    // Case 3 undoes case 1 and case 2 undoes itself, so rotating by (4 - r) % 4 inverts a rotation
    // by r.
    switch (quarterTurns) {
    case 1:
        return {p.y, -p.x};
    case 2:
        return {-p.x, -p.y};
    case 3:
        return {-p.y, p.x};
    default:
        return p;
    }
}

bool isLowerCase(char c)
{
    return c >= 'a' && c <= 'z';
}

} // namespace

TransformableBoard::TransformableBoard(
    int minX, int minY, int maxX, int maxY, int height, int width, BoardPoint fixedPoint)
    : BaseBoard(minX, minY, maxX, maxY)
    , height_(height)
    , width_(width)
    , fixedPoint_(fixedPoint)
{
}

void TransformableBoard::setPosition(BaseNode* node)
{
    // Clearing the grid and offBoard_ first makes each call start fresh. Marks are drawn even when
    // the replay stopped early.
    clear();
    offBoard_ = false;
    for (MoveNode* move : movesOfPath(node)) {
        if (fallsOffBoard(*move)) {
            offBoard_ = true;
            break;
        }
        placeMove(*move);
    }
    drawMarks(node);
}

void TransformableBoard::resetTransform()
{
    rotation_ = 0;
    mirrorX_ = false;
    mirrorY_ = false;
    shiftX_ = 0;
    shiftY_ = 0;
}

void TransformableBoard::setSize(int)
{
}

bool TransformableBoard::fallsOffBoard(const MoveNode& move) const
{
    BoardPoint point {move.x, move.y};
    // A node without a stone and the fixed point are never mapped, so they never count as off the
    // board.
    if (!move.hasStone || point == fixedPoint_)
        return false;
    BoardPoint shown = transformForward(point);
    return !isOnBoard(shown.x, shown.y);
}

void TransformableBoard::clearStones()
{
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y)
            setCell(x, y, 0);
}

void TransformableBoard::placeStones(const std::vector<BoardPoint>& points)
{
    // Points are consumed from the back, so the last point gets black (1). next flips through 3 -
    // next only when a non-fixed stone is placed; skipped points and the fixed point leave it
    // unchanged.
    int next = 1;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const BoardCell* c = cell(it->x, it->y);
        if (!c || c->state != 0)
            continue;
        if (*it == fixedPoint_) {
            setCell(it->x, it->y, 16);
        } else {
            setCell(it->x, it->y, next);
            next = 3 - next;
        }
    }
}

void TransformableBoard::placeStone(int x, int y, bool white)
{
    // The pass point is set to 16 whatever its state. Any other point is only filled when empty,
    // so an existing stone is never overwritten.
    if (BoardPoint {x, y} == kPassPoint) {
        setCell(x, y, 16);
        return;
    }
    if (state(x, y) == 0)
        setCell(x, y, white ? 2 : 1);
}

BoardPoint TransformableBoard::transformForward(BoardPoint point) const
{
    if (point == fixedPoint_)
        return point;
    // The forward order is: rotate about (width/2, height/2), mirror y, mirror x, shift. On 19x19
    // with one quarter turn, (0, 0) becomes (-9, -9), rotates to (-9, 9) and returns to (0, 18); a
    // shift can then carry it off the board.
    const int cx = width_ / 2;
    const int cy = height_ / 2;
    BoardPoint p = rotate({point.x - cx, point.y - cy}, rotation_);
    p.x += cx;
    p.y += cy;
    if (mirrorY_)
        p.y = height_ - p.y - 1;
    if (mirrorX_)
        p.x = width_ - p.x - 1;
    return {p.x + shiftX_, p.y + shiftY_};
}

BoardPoint TransformableBoard::transformInverse(BoardPoint point) const
{
    if (point == fixedPoint_)
        return point;
    // The forward steps are undone in reverse order: shift first, then the mirrors (each is its
    // own inverse), then the opposite rotation.
    BoardPoint p {point.x - shiftX_, point.y - shiftY_};
    if (mirrorY_)
        p.y = height_ - p.y - 1;
    if (mirrorX_)
        p.x = width_ - p.x - 1;
    const int cx = width_ / 2;
    const int cy = height_ / 2;
    p = rotate({p.x - cx, p.y - cy}, (4 - rotation_) % 4);
    return {p.x + cx, p.y + cy};
}

bool TransformableBoard::isTransformed() const
{
    return rotation_ != 0 || mirrorX_ || mirrorY_ || shiftX_ != 0 || shiftY_ != 0;
}

void TransformableBoard::setRotation(int quarterTurns)
{
    // The double modulo keeps negative counts in range: -1 becomes 3 and 5 becomes 1.
    rotation_ = ((quarterTurns % 4) + 4) % 4;
}

void TransformableBoard::setShift(int x, int y)
{
    shiftX_ = x;
    shiftY_ = y;
}

void TransformableBoard::setBoardSize(int height, int width)
{
    height_ = height;
    width_ = width;
}

bool TransformableBoard::canTransformView(const BaseNode* current)
{
    return current && !current->isRoot();
}

void TransformableBoard::applyTransformToTree(BranchNode* root)
{
    // cuts collects moves to delete after the walk. pending holds the heads of node chains still
    // to visit.
    std::vector<MoveNode*> cuts;
    std::vector<BaseNode*> pending {root};
    while (!pending.empty()) {
        BaseNode* n = pending.back();
        pending.pop_back();
        // Each chain is followed through down. A non-move node queues its getRight() node as one
        // more chain to walk.
        for (; n; n = n->down) {
            // Setup and mark tags are rewritten on every visited node, whether or not it is a
            // move.
            for (const char* id : {"AB", "AW", "AE", "TR", "CR", "MA", "SQ"})
                transformPointLists(n, id);
            transformLabels(n);
            transformMarkPoints(n, "SYM");
            transformMarkPoints(n, "BG");
            if (!n->isMove()) {
                if (BaseNode* right = n->getRight())
                    pending.push_back(right);
                continue;
            }
            auto* move = static_cast<MoveNode*>(n);
            // Moves already off the board keep their points, and the walk continues below them.
            if (!move->hasStone || !isOnBoard(move->x, move->y))
                continue;
            BoardPoint shown = transformForward({move->x, move->y});
            if (!isOnBoard(shown.x, shown.y)) {
                cuts.push_back(move);
                // The break stops this chain: the nodes below are deleted along with the cut move,
                // so they are not rewritten.
                break;
            }
            move->x = shown.x;
            move->y = shown.y;
        }
    }
    // Deleting only after the walk keeps the walk's pending nodes alive: a cut
    // move is never below another, and collapsing a fork row only moves the
    // surviving variation up.
    for (MoveNode* cut : cuts)
        deleteNode(cut, true);
    // The reset comes last because every transformForward call in the walk needs the current
    // transformation, and the tree now holds the shown points.
    resetTransform();
}

void TransformableBoard::transformPointLists(BaseNode* node, const char* id)
{
    // The read-only check lets nodes without this tag return before tagValues and commitTags are
    // reached.
    if (readTagValues(node, id).empty())
        return;
    std::vector<std::string>* values = tagValues(node, id);
    std::vector<std::string> kept;
    for (const std::string& value : *values) {
        // A rectangle does not stay one under every transformation: its
        // points are written one by one.
        const std::vector<BoardPoint> points = parsePointList(value);
        // Values with no readable point, or with a single point off the board, are kept verbatim.
        if (points.empty() || (points.size() == 1 && !isOnBoard(points[0].x, points[0].y))) {
            kept.push_back(value);
            continue;
        }
        for (const BoardPoint& point : points) {
            if (!isOnBoard(point.x, point.y))
                continue;
            BoardPoint shown = transformForward(point);
            if (!isOnBoard(shown.x, shown.y))
                continue;
            // Each letter keeps the case of the original value's letter: "ac" whose point is shown
            // at (3, 1) becomes "db".
            std::string text {static_cast<char>((isLowerCase(value[0]) ? 'a' : 'A') + shown.x),
                static_cast<char>((isLowerCase(value[1]) ? 'a' : 'A') + shown.y)};
            kept.push_back(std::move(text));
        }
    }
    *values = std::move(kept);
    commitTags();
}

void TransformableBoard::transformLabels(BaseNode* node)
{
    if (readTagValues(node, "LB").empty())
        return;
    std::vector<std::string>* values = tagValues(node, "LB");
    std::vector<std::string> kept;
    for (std::string& value : *values) {
        // Only a two-letter point followed by ':' is recognised. Any other value, and any point
        // off the board, is kept as it is.
        const std::optional<BoardPoint> point
            = value.size() > 2 && value[2] == ':' ? parseSetupPoint(value.substr(0, 2)) : std::nullopt;
        if (!point || !isOnBoard(point->x, point->y)) {
            kept.push_back(std::move(value));
            continue;
        }
        const BoardPoint shown = transformForward(*point);
        // A label whose point is shown off the board is dropped. Otherwise only the two point
        // letters change and the text after the colon stays.
        if (!isOnBoard(shown.x, shown.y))
            continue;
        value[0] = static_cast<char>((isLowerCase(value[0]) ? 'a' : 'A') + shown.x);
        value[1] = static_cast<char>((isLowerCase(value[1]) ? 'a' : 'A') + shown.y);
        kept.push_back(std::move(value));
    }
    *values = std::move(kept);
    commitTags();
}

void TransformableBoard::transformMarkPoints(BaseNode* node, const char* id)
{
    if (readTagValues(node, id).empty())
        return;
    std::vector<std::string>* values = tagValues(node, id);
    // Only the odd-index values hold point lists; the values before them are left alone. Each list
    // is comma-separated and rewritten item by item.
    for (std::size_t i = 1; i < values->size(); i += 2) {
        std::string_view list = (*values)[i];
        std::string rewritten;
        bool first = true;
        while (true) {
            std::size_t comma = list.find(',');
            std::string_view item = list.substr(0, comma);
            std::optional<std::string> text {std::string(item)};
            // Items that are not on-board points pass through verbatim. A point shown off the
            // board is dropped, and first stops commas from doubling: dropping the middle item of
            // three leaves one comma.
            if (std::optional<BoardPoint> point = parseMarkPoint(item);
                point && isOnBoard(point->x, point->y)) {
                BoardPoint shown = transformForward(*point);
                text
                    = isOnBoard(shown.x, shown.y) ? std::optional(markPoint(shown.x, shown.y)) : std::nullopt;
            }
            if (text) {
                if (!first)
                    rewritten += ',';
                rewritten += *text;
                first = false;
            }
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
        (*values)[i] = std::move(rewritten);
    }
    commitTags();
}
