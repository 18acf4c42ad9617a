/*
 * Keeps the UCT columns of the moves table current as jobs are dispatched and answered. onNewEdge
 * seeds a new edge with the engine's win rate and one visit. onPathUpdate first tries the row
 * route: it reads every sibling of the path's edges once (readChildren), finds the path's rows
 * (locatePath), and writes visits or results together with the scores they change (changedScores,
 * writeScores). When a path edge is missing or repeated, it falls back to statements matched on
 * edge keys, followed by recomputeScores on the parents. The edge list stays sorted by parent and
 * child key from reading to scoring, which both the binary searches and the per-parent grouping
 * rely on.
 */
#include "joblevel/UctHandler.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/JobLevelStorage.h"
#include "db/SQLiteAdaptor.h"
#include "db/SqlTemplate.h"
#include "joblevel/UctRetriever.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace job_level {

using framework::PathEdge;

namespace {

std::string decimal(double value)
{
    // Six decimals is the form every score and win rate is stored in, and changedScores compares
    // scores by this text.
    return formatFixed(value, 6);
}

} // namespace

AlgorithmFields UctHandler::algorithmFields()
{
    return {{"WinRate", 0}, {"WinRateSquareSum", 0}, {"UcbScore", 0}};
}

// UcbScore DESC is the order the base class selects children by, so the highest score is taken
// first, which puts any unvisited edge at kUnvisitedScore ahead of every visited one.
UctHandler::UctHandler(JobLevelStorage& storage, double uctConstant, double vConstant)
    : BfsHandler(storage, "UcbScore DESC")
    , uctConstant_(uctConstant)
    , vConstant_(vConstant)
{
}

void UctHandler::onNewEdge(const PathEdge& edge, const framework::BfsRetriever& result)
{
    // A result from another kind of retriever seeds the edge with win rate 0.
    const auto* uct = dynamic_cast<const UctRetriever*>(&result);
    const double winRate = uct ? uct->winRate() : 0;
    DatabaseAdaptor& target = adaptor();
    const SqlValue values[]
        = {SqlValue::number(decimal(winRate)), SqlValue::key(edge.from), SqlValue::key(edge.to)};
    // The new edge starts with one visit and one job in flight. A failed write is logged here as
    // well as by write itself.
    if (!write(target,
            fillStatement("UPDATE %s SET WinRate = ?, MoveCount = 1, JobCount = 1 WHERE FromHashkey = ? AND "
                          "ToHashkey = ?;",
                {target.movesTable()}),
            values))
        debugConsole() << "DB error: Setup DB Moves error!\r\n";
}

void UctHandler::onPathUpdate(const std::vector<PathEdge>& path, bool dispatched)
{
    // An empty path changes nothing, and no scores are recomputed.
    if (path.empty())
        return;
    DatabaseAdaptor& target = adaptor();
    // The row route writes everything itself, scores included, and returns true; false means it
    // wrote nothing and the key-matched statements below take over.
    if (dispatched ? countVisitsWithScores(target, path) : countResultWithScores(target, path))
        return;
    if (dispatched) {
        std::vector<SqlValue> values;
        const std::string condition = edgeCondition(path, values);
        // Each edge of the path must change a row, hence path.size() as the expected count; a
        // missing edge is counted as a lost write.
        write(target,
            fillStatement("UPDATE %s SET MoveCount = MoveCount + 1,JobCount = JobCount + 1 WHERE %s;",
                {target.movesTable(), condition}),
            values, path.size());
    } else {
        // The first edge of the path is taken as the leaf, whose stored WinRate holds the engine's
        // answer; a failed read leaves the value at 0.
        const PathEdge& leaf = path.front();
        double value = 0;
        if (target.queryBound(fillStatement("SELECT WinRate FROM %s WHERE FromHashkey = ? AND ToHashkey = ?;",
                                  {target.movesTable()}),
                {SqlValue::key(leaf.from), SqlValue::key(leaf.to)})
                == 0
            && target.fetchRow())
            value = std::clamp(target.getDouble(0), 0.0, 1.0);
        else
            debugConsole() << "Database error!: Fetch WinRate from Moves error!\r\n";
        target.freeResult();
        // The result counts for the leaf's mover on the edges of that colour
        // and for the other player on the rest.
        std::vector<PathEdge> same;
        std::vector<PathEdge> other;
        for (const PathEdge& edge : path)
            (edge.colour == leaf.colour ? same : other).push_back(edge);
        // Example: value 0.7 gives 0.7 and 0.49 for the edges of the leaf's colour and 0.3 and
        // 0.09 for the others. MoveCount already includes this visit, so an edge at WinRate 0.5
        // with MoveCount 3 becomes (0.5 * 2 + 0.7) / 3 = 0.5667. The SET placeholders come before
        // the condition's, so both values are pushed before edgeCondition appends the keys.
        for (const auto& [edges, v] : {std::pair {&same, value}, std::pair {&other, 1 - value}}) {
            if (edges->empty())
                continue;
            std::vector<SqlValue> values {SqlValue::number(decimal(v)), SqlValue::number(decimal(v * v))};
            const std::string condition = edgeCondition(*edges, values);
            write(target,
                fillStatement(
                    "UPDATE %s SET JobCount = JobCount - 1, WinRate = CASE WHEN MoveCount > 0 THEN "
                    "(WinRate * (MoveCount - 1) + ? ) / MoveCount ELSE WinRate END, WinRateSquareSum "
                    "= WinRateSquareSum + ? WHERE %s;",
                    {target.movesTable(), condition}),
                values, edges->size());
        }
    }
    // Every parent on the path has a changed child, so its children's scores are recomputed; the
    // fallback keeps no rows in memory to reuse.
    recomputeScores(target, parentsOf(path));
}

void UctHandler::recomputeScores(const std::vector<std::uint64_t>& positions)
{
    recomputeScores(adaptor(), positions);
}

void UctHandler::recomputeScores(DatabaseAdaptor& target, std::vector<std::uint64_t> positions)
{
    std::vector<Score> scores;
    std::vector<Score> visited;
    // No edge is marked onPath here, so visited stays empty and only scores that differ from the
    // stored ones are written.
    changedScores(readChildren(target, std::move(positions)), scores, visited);
    writeScores(target, scores, "");
}

std::optional<std::vector<std::size_t>> UctHandler::locatePath(
    const std::vector<ScoredEdge>& edges, const std::vector<PathEdge>& path)
{
    std::vector<std::size_t> rows;
    for (const PathEdge& edge : path) {
        // The binary search needs edges sorted by parent and child key, as readChildren returns
        // them.
        auto row = std::lower_bound(edges.begin(), edges.end(), std::pair {edge.from, edge.to},
            [](const ScoredEdge& e, const std::pair<std::uint64_t, std::uint64_t>& wanted) {
                return std::pair {e.parent, e.child} < wanted;
            });
        if (row == edges.end() || row->parent != edge.from || row->child != edge.to)
            return std::nullopt;
        // rows keeps path order, so rows->front() is the row of the path's first edge.
        rows.push_back(static_cast<std::size_t>(row - edges.begin()));
    }
    std::vector<std::size_t> distinct = rows;
    std::sort(distinct.begin(), distinct.end());
    // A repeated edge would name one row twice: its visit would be counted twice in memory while
    // the statement updates it once, so the caller falls back instead.
    if (std::adjacent_find(distinct.begin(), distinct.end()) != distinct.end())
        return std::nullopt;
    return rows;
}

bool UctHandler::countVisitsWithScores(DatabaseAdaptor& target, const std::vector<PathEdge>& path)
{
    // One read covers the siblings of every edge of the path, so the scores of all children of
    // each parent can be computed from it.
    std::vector<ScoredEdge> edges = readChildren(target, parentsOf(path));
    const std::optional<std::vector<std::size_t>> rows = locatePath(edges, path);
    if (!rows)
        return false;
    for (std::size_t row : *rows) {
        // Only the in-memory counts change here; the database visit is added in the same statement
        // that writes the edge's new score.
        edges[row].onPath = true;
        ++edges[row].visits;
    }
    std::vector<Score> scores;
    std::vector<Score> visited;
    changedScores(edges, scores, visited);
    writeScores(target, scores, "");
    // Off-path scores are written first; then each path edge gets its score together with
    // MoveCount + 1 and JobCount + 1 in one statement.
    writeScores(target, visited, "MoveCount = MoveCount + 1, JobCount = JobCount + 1, ");
    return true;
}

bool UctHandler::countResultWithScores(DatabaseAdaptor& target, const std::vector<PathEdge>& path)
{
    std::vector<ScoredEdge> edges = readChildren(target, parentsOf(path));
    const std::optional<std::vector<std::size_t>> rows = locatePath(edges, path);
    if (!rows)
        return false;
    // This is the stored WinRate of the path's first edge, the same value the key route reads with
    // its own query.
    const double value = std::clamp(edges[rows->front()].winRate, 0.0, 1.0);
    // The result counts for the leaf's mover on the edges of that colour and
    // for the other player on the rest.
    std::vector<std::int64_t> same;
    std::vector<std::int64_t> other;
    for (std::size_t i = 0; i < path.size(); ++i)
        (path[i].colour == path.front().colour ? same : other).push_back(edges[(*rows)[i]].id);
    for (const auto& [ids, v] : {std::pair {&same, value}, std::pair {&other, 1 - value}}) {
        if (ids->empty())
            continue;
        std::vector<SqlValue> values {SqlValue::number(decimal(v)), SqlValue::number(decimal(v * v))};
        const std::string marks = idMarks(*ids, values);
        write(target,
            fillStatement("UPDATE %s SET JobCount = JobCount - 1, WinRate = CASE WHEN MoveCount > 0 THEN "
                          "(WinRate * (MoveCount - 1) + ? ) / MoveCount ELSE WinRate END, WinRateSquareSum "
                          "= WinRateSquareSum + ? WHERE MoveId IN (%s);",
                {target.movesTable(), marks}),
            values, ids->size());
    }
    // The path's new win rates as the engine computed them; the visits, and
    // with them the other edges' scores, stay.
    std::vector<std::pair<std::int64_t, std::size_t>> byId;
    for (std::size_t row : *rows)
        byId.emplace_back(edges[row].id, row);
    // Sorting by MoveId lets each fetched row be found by binary search; the pair with row 0 is
    // the smallest for its id, so lower_bound lands on that id's entry.
    std::sort(byId.begin(), byId.end());
    std::vector<SqlValue> values;
    std::vector<std::int64_t> ids;
    for (const auto& [id, row] : byId)
        ids.push_back(id);
    const std::string marks = idMarks(ids, values);
    if (target.queryBound(fillStatement("SELECT MoveId, WinRate FROM %s WHERE MoveId IN (%s);",
                              {target.movesTable(), marks}),
            values)
        == 0) {
        // If the query fails, edges keeps the old win rates and the scores below are computed from
        // them.
        while (target.fetchRow()) {
            auto found
                = std::lower_bound(byId.begin(), byId.end(), std::pair {target.getInt64(0), std::size_t {0}});
            if (found != byId.end() && found->first == target.getInt64(0))
                edges[found->second].winRate = target.getDouble(1);
        }
    }
    target.freeResult();
    std::vector<Score> scores;
    std::vector<Score> visited;
    // onPath is false for every edge here, so visited stays empty. The visits are unchanged, so
    // the edges whose score text changes are those whose win rate moved.
    changedScores(edges, scores, visited);
    writeScores(target, scores, "");
    return true;
}

std::string UctHandler::idMarks(const std::vector<std::int64_t>& ids, std::vector<SqlValue>& values)
{
    std::string marks;
    for (std::int64_t id : ids) {
        marks += marks.empty() ? "?" : ",?";
        values.push_back(SqlValue::integer(id));
    }
    return marks;
}

std::vector<std::uint64_t> UctHandler::parentsOf(const std::vector<PathEdge>& path)
{
    std::vector<std::uint64_t> parents;
    // A parent appears once per edge that starts at it; readChildren removes the repeats.
    for (const PathEdge& edge : path)
        parents.push_back(edge.from);
    return parents;
}

std::vector<UctHandler::ScoredEdge> UctHandler::readChildren(
    DatabaseAdaptor& target, std::vector<std::uint64_t> positions)
{
    // Repeats are removed so each parent's children are read once. An empty list returns before
    // the query, which would otherwise have an empty IN list.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<ScoredEdge> edges;
    if (positions.empty())
        return edges;
    std::vector<SqlValue> keys;
    std::string marks;
    for (std::uint64_t key : positions) {
        marks += marks.empty() ? "?" : ",?";
        keys.push_back(SqlValue::key(key));
    }
    if (target.queryBound(fillStatement("SELECT FromHashkey, ToHashkey, MoveId, WinRate, MoveCount, UcbScore "
                                        "FROM %s WHERE FromHashkey IN (%s);",
                              {target.movesTable(), marks}),
            keys)
        == 0) {
        while (target.fetchRow())
            edges.push_back(ScoredEdge {target.getUInt64(0), target.getUInt64(1), target.getInt64(2),
                target.getDouble(3), target.getInt(4),
                target.isNull(5) ? std::nullopt : std::optional<double>(target.getDouble(5))});
    }
    target.freeResult();
    // The sort places each parent's children next to each other for changedScores and orders them
    // for locatePath's binary search. A failed query yields an empty list.
    std::sort(edges.begin(), edges.end(), [](const ScoredEdge& a, const ScoredEdge& b) {
        return std::pair {a.parent, a.child} < std::pair {b.parent, b.child};
    });
    return edges;
}

void UctHandler::changedScores(
    const std::vector<ScoredEdge>& edges, std::vector<Score>& changed, std::vector<Score>& visited) const
{
    for (auto first = edges.begin(); first != edges.end();) {
        // edges is sorted by parent, so each parent's children form one run [first, last).
        const auto last = std::find_if(
            first, edges.end(), [&](const ScoredEdge& edge) { return edge.parent != first->parent; });
        long long total = 0;
        for (auto edge = first; edge != last; ++edge)
            total += std::max(edge->visits, 0);
        // When N is 0 or 1 the logarithm term is 0, so a visited edge scores its win rate alone.
        // Example: win rate 0.5, 4 visits, N = 20, constant 1: ln 20 = 2.996, 2.996 / 4 = 0.749,
        // sqrt = 0.865, score 1.365.
        const double logTotal = total > 1 ? std::log(static_cast<double>(total)) : 0.0;
        for (auto edge = first; edge != last; ++edge) {
            const double score = edge->visits > 0
                ? edge->winRate + uctConstant_ * std::sqrt(logTotal / edge->visits)
                : kUnvisitedScore;
            // Scores are stored as their six-decimal texts, so an edge whose
            // text is the stored one keeps its row as it is. That spares the
            // unvisited edges and, after an answer, every edge whose parent's
            // visits stayed. A score this far from the stored one has another
            // text without writing the stored one out; an edge the path
            // passes is written anyway, with its visit.
            std::string text = decimal(score);
            if (edge->onPath)
                visited.push_back({edge->id, std::move(text)});
            else if (!edge->stored || std::abs(*edge->stored - score) > 1e-5
                || text != decimal(*edge->stored))
                changed.push_back({edge->id, std::move(text)});
        }
        first = last;
    }
}

void UctHandler::writeScores(DatabaseAdaptor& target, const std::vector<Score>& scores, const char* alsoSet)
{
    // An engine that keeps prepared statements gets them in batches of a
    // few sizes; others get one statement.
    const std::size_t batch = target.keepsPreparedStatements() ? kScoreBatch : scores.size();
    for (std::size_t first = 0; first < scores.size(); first += batch) {
        const std::size_t count = std::min(batch, scores.size() - first);
        std::vector<SqlValue> values;
        std::string cases;
        std::string ids;
        for (std::size_t i = first; i < first + count; ++i) {
            // values holds each CASE branch's id and text first and the ids of the IN list after
            // them, matching the order of the placeholders.
            cases += "WHEN ? THEN ? ";
            values.push_back(SqlValue::integer(scores[i].id));
            values.push_back(SqlValue::text(scores[i].text));
        }
        for (std::size_t i = first; i < first + count; ++i) {
            ids += i == first ? "?" : ",?";
            values.push_back(SqlValue::integer(scores[i].id));
        }
        // count rows must change; a score id that matches no row is reported as a lost write.
        write(target,
            fillStatement("UPDATE %s SET %sUcbScore = CASE MoveId %s END WHERE MoveId IN (%s);",
                {target.movesTable(), alsoSet, cases, ids}),
            values, count);
    }
}

bool UctHandler::resetBusyFlags()
{
    bool ok = true;
    // In a mode that uses both engines, both are reset. The second call is made before ok is
    // combined, so it runs even when the first failed.
    if (storage().mode() != StorageMode::SQLite)
        ok = resetBusyFlags(storage().mysql());
    if (storage().mode() != StorageMode::MySql)
        ok = resetBusyFlags(storage().sqlite()) && ok;
    return ok;
}

bool UctHandler::resetBusyFlags(DatabaseAdaptor& target)
{
    std::vector<std::uint64_t> parents;
    // The parents of edges with jobs in flight are read before the flags are cleared, and their
    // children's scores are recomputed afterwards. If the query fails, the list stays empty and
    // only the flags are cleared.
    if (target.query(fillStatement("SELECT FromHashkey FROM %s WHERE JobCount > 0;", {target.movesTable()}))
        == 0) {
        while (target.fetchRow())
            parents.push_back(target.getUInt64(0));
    }
    target.freeResult();
    const bool ok = BfsStatements(target).clearBusyFlags();
    recomputeScores(target, parents);
    return ok;
}

} // namespace job_level
