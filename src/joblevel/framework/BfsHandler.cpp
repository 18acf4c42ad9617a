/*
 * Does the best-first search's storage work on the primary database. Positions and moves are
 * inserted through access_, children are selected and counted through statements_, and cache_
 * brings stored child edges into memory before a position's children are read. Every direct UPDATE
 * goes through write, which counts and logs a statement that fails or changes fewer rows than
 * expected. update and withdrawVisits call onNewEdge and recomputeScores, which a subclass can
 * override. prepareProbeTables makes empty probe tables beside the usual ones and renames the
 * usual ones back afterwards.
 */
#include "joblevel/framework/BfsHandler.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/JobLevelStorage.h"
#include "db/JobLevelTables.h"
#include "db/SQLiteAdaptor.h"
#include "db/SqlTemplate.h"
#include "joblevel/framework/GameParser.h"

namespace job_level::framework {

BfsHandler::BfsHandler(JobLevelStorage& storage, std::string orderClause)
    : storage_(storage)
    , orderClause_(std::move(orderClause))
    , access_(storage.primary())
    , statements_(storage.primary())
    , cache_(storage)
{
}

BfsHandler::~BfsHandler()
{
    // The cache is flushed once more when the handler goes away.
    cache_.flush();
}

DatabaseAdaptor& BfsHandler::adaptor() const
{
    return storage_.primary();
}

bool BfsHandler::write(
    DatabaseAdaptor& target, const std::string& sql, std::span<const SqlValue> values, std::uint64_t rows)
{
    const int code = target.executeBound(sql, values);
    // Changing fewer rows than expected counts as a failure too. Example: rows 3 with 2 rows
    // changed logs "changed 2 of 3 rows" together with the statement, its values filled in.
    if (code == 0 && target.affectedRows() >= rows)
        return true;
    ++lostWrites_;
    debugConsole() << "ERROR: Job-level statement "
                   << (code != 0 ? "failed with code " + formatInt(code)
                                 : "changed " + formatUnsigned(target.affectedRows()) + " of "
                                  + formatUnsigned(rows) + " rows")
                   << ": " << target.withLiterals(sql, values) << "\r\n";
    return false;
}

std::string BfsHandler::edgeCondition(const std::vector<PathEdge>& edges, std::vector<SqlValue>& values)
{
    std::string condition;
    for (const PathEdge& edge : edges) {
        if (!condition.empty())
            condition += " OR ";
        condition += "(FromHashkey = ? AND ToHashkey = ?)";
        values.push_back(SqlValue::key(edge.from));
        values.push_back(SqlValue::key(edge.to));
    }
    return condition;
}

void BfsHandler::update(const PathEdge& edge, const BfsRetriever& result)
{
    const int value = result.value();
    // A result equal to 1 on an edge of colour 1, or to 2 on any other edge, marks the child as
    // not to be expanded.
    const int lostForMover = edge.colour == 1 ? 1 : 2;
    if (value == lostForMover)
        setStopExpanding(edge.to);
    // A nonzero result is stored only when the child has no win value yet, so the first one stays.
    if (value != 0 && winValue(edge.to) == 0)
        setWinValue(edge.to, value);
    if (result.stopExpanding())
        setStopExpanding(edge.from);
    // The subclass's statistics for the edge are written last, after the position flags.
    onNewEdge(edge, result);
}

bool BfsHandler::createPositionIfMissing(std::uint64_t key)
{
    // A position the cache finds is not inserted again, and false is returned; without caching,
    // the insert decides.
    if (storage_.isCaching() && cache_.loadPosition(key) > 0)
        return false;
    return access_.insertPosition(key);
}

bool BfsHandler::insertEdge(const PathEdge& edge, int moveValue)
{
    if (access_.insertMove(edge.from, edge.to, edge.colour == 1, moveValue) != 0)
        return false;
    // A refused insert leaves the expansion counter and the child's parent count unchanged.
    ++expansionCounter_;
    cache_.incrementParentCount(edge.to);
    return true;
}

void BfsHandler::registerNode(std::optional<PathEdge> edge, std::uint64_t key, int moveValue)
{
    createPositionIfMissing(key);
    // With no edge, the position's parent count is raised directly, as insertEdge does for the
    // edge's child.
    if (!edge)
        cache_.incrementParentCount(key);
    else
        insertEdge(*edge, moveValue);
    // The stored edges below the position come into the cache before the
    // next line position's edge is written, so that it is not written anew.
    faultInChildren(key);
}

void BfsHandler::faultInChildren(std::uint64_t key)
{
    cache_.faultInChildren(key);
}

std::optional<BfsStatements::Child> BfsHandler::selectChild(std::uint64_t key)
{
    // The children are faulted in first, so the selection query runs over them.
    faultInChildren(key);
    return statements_.selectBestChild(key, orderClause_);
}

bool BfsHandler::resetBusyFlags()
{
    bool ok = true;
    if (storage_.mode() != StorageMode::SQLite)
        ok = BfsStatements(storage_.mysql()).clearBusyFlags();
    if (storage_.mode() != StorageMode::MySql)
        ok = BfsStatements(storage_.sqlite()).clearBusyFlags() && ok;
    return ok;
}

void BfsHandler::withdrawVisits(const std::vector<PathEdge>& path)
{
    // An empty path writes nothing and rescores nothing.
    if (path.empty())
        return;
    DatabaseAdaptor& target = adaptor();
    std::vector<SqlValue> values;
    const std::string condition = edgeCondition(path, values);
    // This undoes a dispatch's counts on each edge: one visit and one job in flight fewer. Each
    // edge must change a row, and the parents' children are then rescored through recomputeScores.
    write(target,
        fillStatement("UPDATE %s SET MoveCount = MoveCount - 1, JobCount = JobCount - 1 WHERE %s;",
            {target.movesTable(), condition}),
        values, path.size());
    std::vector<std::uint64_t> parents;
    for (const PathEdge& edge : path)
        parents.push_back(edge.from);
    recomputeScores(parents);
}

bool BfsHandler::refreshIsDoing(std::uint64_t key)
{
    faultInChildren(key);
    std::optional<BfsStatements::ChildCounts> counts = statements_.childCounts(key);
    if (!counts || counts->children == 0)
        return false;
    std::optional<BfsStatements::Flags> flags = statements_.busyFlags(key);
    if (!flags)
        return false;
    // A selectable child clears IsDoing; with none, an unsolved child sets it, and otherwise the
    // second busy flag decides. Example: 0 selectable and 2 unsolved children give 1; if the
    // stored first flag is 0, IsDoing is written and true is returned.
    const int doing = counts->selectable > 0 ? 0 : counts->unsolved > 0 ? 1 : (flags->second > 0 ? 1 : 0);
    // Nothing is written when the stored state already matches.
    if (doing == (flags->first > 0 ? 1 : 0))
        return false;
    setIsDoing(key, doing == 1);
    return true;
}

bool BfsHandler::hasRunningJob(std::uint64_t key)
{
    return access_.getIsRunningJob(key);
}

bool BfsHandler::hasChildren(std::uint64_t key)
{
    faultInChildren(key);
    return statements_.countChildren(key) > 0;
}

int BfsHandler::winValue(std::uint64_t key)
{
    return access_.getWinValue(key);
}

bool BfsHandler::setPositionFlag(const char* column, std::uint64_t key, int value)
{
    DatabaseAdaptor& target = adaptor();
    const SqlValue values[] = {SqlValue::integer(value), SqlValue::key(key)};
    // The column name is placed into the statement text, not bound; the setters below pass fixed
    // column names.
    return write(target,
        fillStatement("UPDATE %s SET %s = ? WHERE Hashkey = ?;", {target.positionsTable(), column}), values);
}

bool BfsHandler::setWinValue(std::uint64_t key, int value)
{
    return setPositionFlag("WinValue", key, value);
}

bool BfsHandler::setRunningJob(std::uint64_t key, bool running)
{
    return setPositionFlag("IsRunningJob", key, running ? 1 : 0);
}

bool BfsHandler::setIsDoing(std::uint64_t key, bool doing)
{
    return setPositionFlag("IsDoing", key, doing ? 1 : 0);
}

bool BfsHandler::setStopExpanding(std::uint64_t key)
{
    return setPositionFlag("StopExpanding", key, 1);
}

bool BfsHandler::stopsExpanding(std::uint64_t key)
{
    return access_.getPositionField(key, "StopExpanding") > 0;
}

NodeStatistics BfsHandler::describeNode(const PathEdge& edge)
{
    return access_.getEdgeFields(edge.from, edge.to, BfsStatements::edgeStatisticsColumns(storage_.fields()));
}

std::vector<NodeStatistics> BfsHandler::describeChildren(std::uint64_t key)
{
    faultInChildren(key);
    return statements_.childStatistics(key, BfsStatements::childStatisticsColumns(storage_.fields()));
}

void BfsHandler::checkpoint(const std::vector<std::uint64_t>& keep)
{
    cache_.checkpoint(expansionCounter_, keep);
}

bool BfsHandler::flush()
{
    return cache_.flush();
}

bool BfsHandler::prepareProbeTables()
{
    // The creation scripts name the usual tables, so the fresh ones are made
    // under the current names while the current tables are parked.
    static constexpr const char* kParkedMoves = "ProbeMoves";
    static constexpr const char* kParkedPositions = "ProbePositions";
    JobLevelTables tables(storage_);
    const std::string moves = adaptor().movesTable();
    const std::string positions = adaptor().positionsTable();
    // Tables under the probe and parked names are dropped before the usual tables are parked; any
    // failure up to here returns at once.
    if (!tables.dropTables(kProbeMoves, kProbePositions) || !tables.dropTables(kParkedMoves, kParkedPositions)
        || !tables.renameTables(kParkedMoves, kParkedPositions))
        return false;
    // Fresh tables wherever the parked ones were: MySQL is left alone in the
    // SQLite-only mode.
    bool ok = tables.initialiseTables(storage_.mode() != StorageMode::SQLite, false)
        && tables.renameTables(kProbeMoves, kProbePositions);
    // The rename back runs even when making the probe tables failed, so the usual tables are not
    // left parked. For it, the storage's names point at the parked tables, and they are then set
    // back.
    storage_.setTableNames(kParkedMoves, kParkedPositions);
    const bool restored = tables.renameTables(moves, positions);
    storage_.setTableNames(moves, positions);
    if (!restored)
        debugConsole() << "ERROR: the job-level tables could not be renamed back from " << kParkedMoves
                       << " and " << kParkedPositions << "\r\n";
    // The indexes come first in this expression, so they are attempted whatever failed before.
    return tables.createSingleThreadIndexes() && ok && restored;
}

} // namespace job_level::framework
