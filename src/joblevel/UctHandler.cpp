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
    if (!write(target,
            fillStatement(
                "UPDATE %s SET WinRate = %lf, MoveCount = 1, JobCount = 1 WHERE FromHashkey = %s AND "
                "ToHashkey = %s;",
                {target.movesTable(), decimal(winRate), target.keyLiteral(edge.from),
                    target.keyLiteral(edge.to)})))
        debugConsole() << "DB error: Setup DB Moves error!\r\n";
}

void UctHandler::onPathUpdate(const std::vector<PathEdge>& path, bool dispatched)
{
    if (path.empty())
        return;
    DatabaseAdaptor& target = adaptor();
    if (dispatched) {
        write(target,
            fillStatement("UPDATE %s SET MoveCount = MoveCount + 1,JobCount = JobCount + 1 WHERE %s;",
                {target.movesTable(), edgeCondition(target, path)}),
            path.size());
    } else {
        const PathEdge& leaf = path.front();
        double value = 0;
        if (target.query(fillStatement("SELECT WinRate FROM %s WHERE FromHashkey = %s AND ToHashkey = %s;",
                {target.movesTable(), target.keyLiteral(leaf.from), target.keyLiteral(leaf.to)}))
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
            write(target,
                fillStatement(
                    "UPDATE %s SET JobCount = JobCount - 1, WinRate = CASE WHEN MoveCount > 0 THEN "
                    "(WinRate * (MoveCount - 1) + %lf ) / MoveCount ELSE WinRate END, WinRateSquareSum "
                    "= WinRateSquareSum + %lf WHERE %s;",
                    {target.movesTable(), decimal(v), decimal(v * v), edgeCondition(target, *edges)}),
                edges->size());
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
    std::string keys;
    for (std::uint64_t key : positions)
        keys += (keys.empty() ? "" : ",") + target.keyLiteral(key);
    struct Edge {
        std::int64_t id;
        double winRate;
        int visits;
    };
    std::map<std::uint64_t, std::vector<Edge>> children;
    if (target.query(
            fillStatement("SELECT FromHashkey, MoveId, WinRate, MoveCount FROM %s WHERE FromHashkey IN (%s);",
                {target.movesTable(), keys}))
        == 0) {
        while (target.fetchRow())
            children[target.getUInt64(0)].push_back(
                Edge {target.getInt64(1), target.getDouble(2), target.getInt(3)});
    }
    target.freeResult();
    std::string cases;
    std::string ids;
    std::uint64_t count = 0;
    for (const auto& [parent, edges] : children) {
        long long total = 0;
        for (const Edge& edge : edges)
            total += std::max(edge.visits, 0);
        const double logTotal = total > 1 ? std::log(static_cast<double>(total)) : 0.0;
        for (const Edge& edge : edges) {
            const double score = edge.visits > 0
                ? edge.winRate + uctConstant_ * std::sqrt(logTotal / edge.visits)
                : kUnvisitedScore;
            cases += fillStatement("WHEN %d THEN '%lf' ", {formatInt(edge.id), decimal(score)});
            ids += formatInt(edge.id) + ",";
            ++count;
        }
    }
    if (count == 0)
        return;
    ids.back() = ' ';
    write(target,
        fillStatement("UPDATE %s SET UcbScore = %s WHERE MoveId IN (%s);",
            {target.movesTable(), "CASE MoveId " + cases + "END", ids}),
        count);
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
