/*
 * Handles Qor job results in the best-first search by keeping per-position move bitmaps in the
 * GoPositions table. After each update it narrows ActiveBitMap by the legal-move bitmaps the
 * parser reports, and it merges relevance zones into RZoneOrBitMap and RZoneAndBitMap. Bitmaps are
 * stored in one orientation: toStored applies the inverse of a node's symmetry before writing, and
 * reads are mapped back with go_bitmap::transform(…, symmetry). Points that lose their active bit
 * get a background mark and a line in the node's comment. acceptSelected can decide a
 * move-colour-0 node without a job when it falls outside its parent's AND zone, and onDecided
 * widens a winning colour-1 move's OR zone.
 */
#include "base/Numbers.h"
#include "board/BoardSymmetry.h"
#include "db/DatabaseAdaptor.h"
#include "db/SqlTemplate.h"
#include "joblevel/QorHandler.h"
#include "joblevel/QorParser.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/MarkTags.h"

namespace job_level {

using framework::BfsTag;

namespace {

constexpr const char* kInactiveColour = "0x6495ED";
constexpr const char* kPrunedColour = "0x6c6c6c";
constexpr const char* kProvenColour = "0x15d11a";

// Null nodes, non-move nodes and pass moves all give kPassPoint, so callers need no separate
// checks.
BoardPoint pointOf(const BaseNode* node)
{
    if (!node || !node->isMove())
        return kPassPoint;
    const auto* move = static_cast<const MoveNode*>(node);
    return move->isPass() ? kPassPoint : BoardPoint {move->x, move->y};
}

// Writing uses the inverse symmetry, so a bitmap in node orientation lands in stored orientation.
GoBitmap toStored(GoBitmap bitmap, int symmetry)
{
    return go_bitmap::transform(bitmap, inverseSymmetry(symmetry));
}

} // namespace

void QorHandler::afterUpdate(BaseNode* child, const framework::GameParser& parser)
{
    // The parser handed in is assumed to be a QorParser; the cast is unchecked.
    const QorResult& result = static_cast<const QorParser&>(parser).result();
    BaseNode* node = framework::positionParent(child);
    recordLoops(child, result);
    // childLegal narrows the parent and lists what it inactivated; resultLegal narrows the child
    // with no marks and no played point.
    if (result.childLegal)
        restrictLegalMoves(node, *result.childLegal, result.point, true);
    if (result.resultLegal)
        restrictLegalMoves(child, *result.resultLegal, kPassPoint, false);
    if (result.rootZone)
        applyZone(node, *result.rootZone, result.point);
    if (result.childZone)
        applyZone(child, *result.childZone, result.point);
    // A child of move colour 0 also takes the root zone, besides the parent.
    if (result.rootZone && framework::moveColour(child) == 0)
        applyZone(child, *result.rootZone, result.point);
    algorithm_->nodes().setValue(child, BfsTag::kTwin, result.twin ? "Y" : "N");
    // Each result whose childValue is 2 counts as one leaf win.
    if (result.childValue == 2)
        ++counters_.totalLeafWinNodes;
}

std::string QorHandler::markInactive(
    BaseNode* node, GoBitmap before, GoBitmap after, BoardPoint played, const char* colour)
{
    // The board is set to node's position so that stoneAt skips points that already hold a stone.
    board_.setPosition(node);
    const char* letter = framework::colourToMove(node) == 1 ? "W" : "B";
    std::string list;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const BoardPoint point {x, y};
            // A point is listed only if it was active before, is inactive after, is not the move
            // just played and is empty.
            if (!go_bitmap::contains(before, point) || go_bitmap::contains(after, point) || point == played
                || board_.stoneAt(x, y) != 0)
                continue;
            addMark(node, "BG", colour, markPoint(x, y));
            // For x 2 and y 3, with colour to move not 1, this appends "B[C4]".
            list += std::string(letter) + "[" + static_cast<char>('A' + x) + static_cast<char>('1' + y) + "]";
        }
    }
    return list;
}

void QorHandler::restrictLegalMoves(BaseNode* node, GoBitmap legal, BoardPoint played, bool showInactive)
{
    const std::uint64_t key = algorithm_->key(node);
    const int symmetry = symmetryOf(node);
    // The old bitmap is read before the update so the points it loses can be shown.
    const std::optional<GoBitmap> before = readBitmap("ActiveBitMap", key);
    DatabaseAdaptor& target = adaptor();
    // The SQL AND keeps every bit already cleared, so legal moves can only shrink across jobs.
    target.executeBound("UPDATE GoPositions SET ActiveBitMap = ActiveBitMap & ? WHERE Hashkey = ?;",
        {SqlValue::number(formatUnsigned(toStored(legal, symmetry))), SqlValue::key(key)});
    if (!showInactive || !before)
        return;
    // The new bitmap is computed here as legal & before rather than read back from the table.
    const std::string list = markInactive(node, go_bitmap::transform(*before, symmetry),
        legal & go_bitmap::transform(*before, symmetry), played, kInactiveColour);
    if (!list.empty())
        node->comment += "(!) " + list + " is inactivated by Job " + formatInt(lastJobId_) + ".\r\n";
}

void QorHandler::applyZone(BaseNode* node, GoBitmap zone, BoardPoint zoneMove)
{
    // A zero zone changes nothing and marks nothing.
    if (zone == 0)
        return;
    const bool white = framework::moveColour(node) == 1;
    // For move colour 1 the node's own point joins the zone.
    if (white)
        zone |= go_bitmap::bitOf(pointOf(node));
    const std::uint64_t key = algorithm_->key(node);
    const int symmetry = symmetryOf(node);
    const std::string stored = formatUnsigned(toStored(zone, symmetry));
    DatabaseAdaptor& target = adaptor();
    // For any other colour only the OR zone grows; ActiveBitMap is left as it is.
    if (!white) {
        target.executeBound("UPDATE GoPositions SET RZoneOrBitMap = RZoneOrBitMap | ? WHERE Hashkey = ?;",
            {SqlValue::number(stored), SqlValue::key(key)});
        return;
    }
    const std::optional<GoBitmap> before = readBitmap("ActiveBitMap", key);
    // The AND zone keeps the intersection of every zone applied and the OR zone the union;
    // ActiveBitMap is then cut to the AND zone, so a move stays active only while each zone so far
    // contains it.
    target.executeBound("UPDATE GoPositions SET RZoneAndBitMap = RZoneAndBitMap & ?, RZoneOrBitMap = "
                        "RZoneOrBitMap | ? WHERE Hashkey = ?;",
        {SqlValue::number(stored), SqlValue::number(stored), SqlValue::key(key)});
    target.executeBound(
        "UPDATE GoPositions SET ActiveBitMap = ActiveBitMap & RZoneAndBitMap WHERE Hashkey = ?;",
        {SqlValue::key(key)});
    // Read back because the new ActiveBitMap was computed in SQL.
    const std::optional<GoBitmap> after = readBitmap("ActiveBitMap", key);
    if (!before || !after)
        return;
    const std::string list = markInactive(node, go_bitmap::transform(*before, symmetry),
        go_bitmap::transform(*after, symmetry), kPassPoint, kPrunedColour);
    if (!list.empty())
        node->comment += "(X) " + list + " is pruned due to the R-zone of move "
            + (framework::colourToMove(node) == 1 ? "W" : "B") + "[" + static_cast<char>('A' + zoneMove.x)
            + static_cast<char>('A' + zoneMove.y) + "].\r\n";
}

bool QorHandler::acceptSelected(BaseNode* node)
{
    // Only move-colour-0 nodes can be refused here.
    if (framework::moveColour(node) != 0)
        return true;
    if (checkRepetition(node)) {
        node->comment += "Select repetitive node.\r\n";
        return false;
    }
    BaseNode* parent = framework::positionParent(node);
    const std::uint64_t parentKey = algorithm_->key(parent);
    const std::optional<GoBitmap> stored = readBitmap("RZoneAndBitMap", parentKey);
    // Accepted when the parent has no stored AND zone, it is zero, or it contains the node's point
    // after mapping to the parent's orientation.
    if (!stored || *stored == 0
        || go_bitmap::contains(go_bitmap::transform(*stored, symmetryOf(parent)), pointOf(node)))
        return true;
    // The move lies outside the zone that proves the parent for White: it
    // loses for Black without a job.
    DatabaseAdaptor& target = adaptor();
    // The node's OR zone is set to the parent's AND zone as stored, and only while its WinValue is
    // still 0.
    const std::string key = target.keyLiteral(algorithm_->key(node));
    const std::string& positions = target.positionsTable();
    target.execute(
        fillStatement("UPDATE GoPositions SET RZoneOrBitMap = %s WHERE Hashkey = (SELECT %s.Hashkey FROM %s "
                      "WHERE %s.Hashkey = %s AND %s.WinValue = 0); ",
            {formatUnsigned(*stored), positions, positions, positions, key, positions}));
    // The WHERE on WinValue 0 leaves an already decided value untouched.
    target.execute(
        fillStatement("UPDATE %s SET WinValue = %d, StopExpanding = 1 where Hashkey = %s AND WinValue = 0; ",
            {positions, formatInt(2), key}));
    // The value is propagated and false returned, so no job goes to this node.
    algorithm_->propagate(node);
    node->comment += "This is selected but pruned by R-zone.\r\n";
    return false;
}

bool QorHandler::isSideMessage(std::int32_t, BaseNode* node, const std::string& message)
{
    // Messages without HAS_CYCLE are not side messages and take the normal result path.
    if (message.find("HAS_CYCLE") == std::string::npos)
        return false;
    localSearchAnswer(node, message);
    return true;
}

void QorHandler::localSearchAnswer(BaseNode* node, const std::string& message)
{
    framework::BfsNodes& nodes = algorithm_->nodes();
    node->comment += "LOCAL SEARCH job: \n\n";
    // One open local job is counted off; a missing tag counts as 1 and the result never drops
    // below 0. For example, 3 becomes 2 and an absent tag becomes 0.
    const std::int64_t open
        = std::max<std::int64_t>(0, nodes.tag(node).number(BfsTag::kOpenLocalJobs).value_or(1) - 1);
    nodes.setValue(node, BfsTag::kOpenLocalJobs, formatInt(open));
    // A cycle report returns before any win is set.
    if (message.find("HAS_CYCLE[TRUE]") != std::string::npos) {
        reportCycle(node);
        return;
    }
    // The win is set only once every local job has answered.
    if (open != 0)
        return;
    framework::BfsHandler& handler = algorithm_->handler();
    const std::uint64_t key = algorithm_->key(node);
    // A nonzero WinValue is kept; the leaf counter and propagation still run.
    if (handler.winValue(key) == 0)
        handler.setWinValue(key, 2);
    ++counters_.totalLeafWinNodes;
    algorithm_->propagate(node);
}

void QorHandler::onDecided(BaseNode* node, const std::vector<BaseNode*>& parents)
{
    const BoardPoint point = pointOf(node);
    for (BaseNode* parent : parents) {
        // Each parent gets a proven mark at this point unless it already has a background mark
        // there; a pass marks nothing.
        if (!point.isPass() && !hasMark(parent, "BG", markPoint(point.x, point.y)))
            addMark(parent, "BG", kProvenColour, markPoint(point.x, point.y));
    }
    const std::uint64_t key = algorithm_->key(node);
    const int symmetry = symmetryOf(node);
    std::string report = "RZone when proven node.\r\n";
    // A column that cannot be read prints as an empty board.
    for (const auto& [label, column] : {std::pair {"RZoneOrBitmap.\r\n", "RZoneOrBitMap"},
             std::pair {"RZoneAndBitmap.\r\n", "RZoneAndBitMap"},
             std::pair {"RZoneActiveBitmap.\r\n", "ActiveBitMap"}})
        report += label
            + go_bitmap::boardText(go_bitmap::transform(readBitmap(column, key).value_or(0), symmetry));
    node->comment += report;
    // Only a move-colour-1 node widens its zone.
    if (framework::moveColour(node) != 1)
        return;
    // The winning White move: its zone grows by the move itself and by the
    // moves that lead into it, for every copy of the position.
    DatabaseAdaptor& target = adaptor();
    GoBitmap zone = 0;
    // If the query fails or returns no row the zone starts at 0; the result is freed in every
    // case.
    if (target.query(fillStatement(
            "SELECT RZoneOrBitMap FROM GoPositions WHERE BaseHashkey = %s;", {target.keyLiteral(key)}))
            == 0
        && target.fetchRow())
        zone = parseBitmap(target.getString(0)).value_or(0);
    target.freeResult();
    zone = go_bitmap::transform(zone, symmetry);
    std::string text
        = "DB R-Zone OR bitmap before updating WIN move R-zone:\r\n" + go_bitmap::boardText(zone);
    zone |= go_bitmap::bitOf(point);
    std::vector<BoardPoint> into;
    if (target.query(fillStatement("SELECT MoveValue, FromHashkey FROM %s WHERE ToHashkey = %s;",
            {target.movesTable(), target.keyLiteral(key)}))
        == 0) {
        while (target.fetchRow()) {
            // MoveValue is reduced mod 1024, 1023 is skipped, and the rest splits into x and y:
            // 1059 gives 35, so the point (3, 1).
            const int first = target.getInt(0) % 1024;
            if (first != 1023)
                into.push_back({first % 32, first / 32});
        }
    }
    target.freeResult();
    for (BoardPoint stone : into) {
        zone |= go_bitmap::bitOf(stone);
        text
            += "WinMove RZone update to (" + formatInt(stone.x + 1) + ", " + formatInt(stone.y + 1) + ")\r\n";
    }
    // The update matches on BaseHashkey, so every row sharing it gets the widened zone.
    target.execute(
        fillStatement("UPDATE GoPositions SET RZoneOrBitMap = RZoneOrBitMap | %s where BaseHashkey=%s ; ",
            {formatUnsigned(toStored(zone, symmetry)), target.keyLiteral(key)}));
    text += "DB R-Zone OR bitmap after updating WIN move R-zone:\r\n"
        + go_bitmap::boardText(go_bitmap::transform(readBitmap("RZoneOrBitMap", key).value_or(0), symmetry));
    node->comment += text;
}

void QorHandler::beforeParentDecision(BaseNode* parent, BaseNode* node)
{
    // The node's OR zone, mapped to its own orientation, is applied to the parent with the node's
    // point as the zone move.
    const std::optional<GoBitmap> zone = readBitmap("RZoneOrBitMap", algorithm_->key(node));
    if (zone)
        applyZone(parent, go_bitmap::transform(*zone, symmetryOf(node)), pointOf(node));
}

} // namespace job_level
