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
#include <map>

namespace job_level {

using framework::PathEdge;

namespace {

std::string decimal(double value)
{
    return formatFixed(value, 6);
}

} // namespace

AlgorithmFields UctHandler::algorithmFields()
{
    return {{"WinRate", 0}, {"WinRateSquareSum", 0}, {"UcbScore", 0}};
}

UctHandler::UctHandler(JobLevelStorage& storage, double uctConstant, double vConstant)
    : BfsHandler(storage, "UcbScore DESC")
    , uctConstant_(uctConstant)
    , vConstant_(vConstant)
{
}

void UctHandler::onNewEdge(const PathEdge& edge, const framework::BfsRetriever& result)
{
    const auto* uct = dynamic_cast<const UctRetriever*>(&result);
    const double winRate = uct ? uct->winRate() : 0;
    DatabaseAdaptor& target = adaptor();
    const SqlValue values[]
        = {SqlValue::number(decimal(winRate)), SqlValue::key(edge.from), SqlValue::key(edge.to)};
    if (!write(target,
            fillStatement("UPDATE %s SET WinRate = ?, MoveCount = 1, JobCount = 1 WHERE FromHashkey = ? AND "
                          "ToHashkey = ?;",
                {target.movesTable()}),
            values))
        debugConsole() << "DB error: Setup DB Moves error!\r\n";
}

void UctHandler::onPathUpdate(const std::vector<PathEdge>& path, bool dispatched)
{
    if (path.empty())
        return;
    DatabaseAdaptor& target = adaptor();
    if (dispatched) {
        std::vector<SqlValue> values;
        const std::string condition = edgeCondition(path, values);
        write(target,
            fillStatement("UPDATE %s SET MoveCount = MoveCount + 1,JobCount = JobCount + 1 WHERE %s;",
                {target.movesTable(), condition}),
            values, path.size());
    } else {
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
    std::vector<std::uint64_t> parents;
    for (const PathEdge& edge : path)
        parents.push_back(edge.from);
    recomputeScores(target, parents);
}

void UctHandler::recomputeScores(const std::vector<std::uint64_t>& positions)
{
    recomputeScores(adaptor(), positions);
}

void UctHandler::recomputeScores(DatabaseAdaptor& target, std::vector<std::uint64_t> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions.empty())
        return;
    std::vector<SqlValue> keys;
    std::string marks;
    for (std::uint64_t key : positions) {
        marks += marks.empty() ? "?" : ",?";
        keys.push_back(SqlValue::key(key));
    }
    struct Edge {
        std::int64_t id;
        double winRate;
        int visits;
        // The score as it is stored; empty when there is none.
        std::string stored;
    };
    std::map<std::uint64_t, std::vector<Edge>> children;
    if (target.queryBound(
            fillStatement(
                "SELECT FromHashkey, MoveId, WinRate, MoveCount, UcbScore FROM %s WHERE FromHashkey "
                "IN (%s);",
                {target.movesTable(), marks}),
            keys)
        == 0) {
        while (target.fetchRow())
            children[target.getUInt64(0)].push_back(Edge {target.getInt64(1), target.getDouble(2),
                target.getInt(3), target.isNull(4) ? std::string() : decimal(target.getDouble(4))});
    }
    target.freeResult();
    // Scores are stored as their six-decimal texts, so an edge whose text
    // is the stored one keeps its row as it is. That spares the unvisited
    // edges and, after an answer, every edge whose parent's visits stayed.
    std::vector<std::pair<std::int64_t, std::string>> changed;
    for (const auto& [parent, edges] : children) {
        long long total = 0;
        for (const Edge& edge : edges)
            total += std::max(edge.visits, 0);
        const double logTotal = total > 1 ? std::log(static_cast<double>(total)) : 0.0;
        for (const Edge& edge : edges) {
            const double score = edge.visits > 0
                ? edge.winRate + uctConstant_ * std::sqrt(logTotal / edge.visits)
                : kUnvisitedScore;
            std::string text = decimal(score);
            if (text != edge.stored)
                changed.emplace_back(edge.id, std::move(text));
        }
    }
    // An engine that keeps prepared statements gets them in batches of a
    // few sizes; others get one statement.
    const std::size_t batch = target.keepsPreparedStatements() ? kScoreBatch : changed.size();
    for (std::size_t first = 0; first < changed.size(); first += batch) {
        const std::size_t count = std::min(batch, changed.size() - first);
        std::vector<SqlValue> values;
        std::string cases;
        std::string ids;
        for (std::size_t i = first; i < first + count; ++i) {
            cases += "WHEN ? THEN ? ";
            values.push_back(SqlValue::integer(changed[i].first));
            values.push_back(SqlValue::text(changed[i].second));
        }
        for (std::size_t i = first; i < first + count; ++i) {
            ids += i == first ? "?" : ",?";
            values.push_back(SqlValue::integer(changed[i].first));
        }
        write(target,
            fillStatement("UPDATE %s SET UcbScore = CASE MoveId %s END WHERE MoveId IN (%s);",
                {target.movesTable(), cases, ids}),
            values, count);
    }
}

bool UctHandler::resetBusyFlags()
{
    bool ok = true;
    if (storage().mode() != StorageMode::SQLite)
        ok = resetBusyFlags(storage().mysql());
    if (storage().mode() != StorageMode::MySql)
        ok = resetBusyFlags(storage().sqlite()) && ok;
    return ok;
}

bool UctHandler::resetBusyFlags(DatabaseAdaptor& target)
{
    std::vector<std::uint64_t> parents;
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
