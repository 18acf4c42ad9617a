/*
 * Keeps a SQLite copy of part of the MySQL job-level tables and writes it back. faultInChildren
 * and loadPosition read rows from MySQL and insert them into the cache, with each value quoted
 * again for SQLite. The IsCached column of the cached edges records which positions already have
 * their children copied. checkpoint links the two directions: on each interval it flushes every
 * cached table to MySQL with batched upserts, and only when that succeeded does it evict edges and
 * orphaned positions. Every public operation returns at once unless the storage is in the caching
 * mode.
 */
#include "db/JobLevelCache.h"

#include "db/JobLevelStorage.h"
#include "db/SQLiteAdaptor.h"
#include "db/SqlTemplate.h"

namespace {

const std::vector<std::string> kPositionColumns {
    "Hashkey", "WinValue", "IsDoing", "IsRunningJob", "StopExpanding", "ParentCount"};
const std::vector<std::string> kMoveColumns {
    "MoveId", "FromHashkey", "ToHashkey", "IsWhiteMove", "MoveValue", "MoveCount", "JobCount"};
const std::vector<std::string> kGoPositionColumns {"Hashkey", "BaseHashkey", "LoopDepth", "LoopList",
    "RZoneAndBitMap", "RZoneOrBitMap", "ActiveBitMap", "DiffAndRangeSumPieceCountList",
    "PremiseDiffAndSumPieceCountList", "GHIInfoForWinChildrenInJob"};
// The six position columns plus the seven edge columns that the join in faultInChildren selects
// ahead of the algorithm fields.
constexpr int kFixedFaultInColumns = 13;

// Puts separator only between names, e.g. {"A", "B"} with ", " gives "A, B".
std::string joined(const std::vector<std::string>& names, const char* separator)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
}

// The value of column as a quoted literal for the target engine.
std::string valueFor(const DatabaseAdaptor& target, const DatabaseAdaptor& source, int column)
{
    // The target does the quoting, so a value read from MySQL is escaped in SQLite's form and the
    // other way round; every non-null value, numbers included, travels as quoted text.
    return source.isNull(column) ? std::string("NULL") : target.quoteText(source.getString(column));
}

} // namespace

JobLevelCache::JobLevelCache(JobLevelStorage& storage)
    : storage_(storage)
{
}

std::string JobLevelCache::copyValues(int first, int count) const
{
    // Each value is followed by a comma; callers either replace the last one with ")" or append
    // one more value after it.
    std::string values;
    for (int i = first; i < first + count; ++i)
        values += valueFor(storage_.sqlite(), storage_.mysql(), i) + ",";
    return values;
}

bool JobLevelCache::faultInChildren(std::uint64_t key)
{
    if (!storage_.isCaching())
        return true;
    SQLiteAdaptor& cache = storage_.sqlite();
    DatabaseAdaptor& mysql = storage_.mysql();
    // Only the first edge into key is read, and a value of 1 or more there means key's children
    // were already copied; a failed query or no edge counts as not cached.
    bool cached
        = cache.queryBound(fillStatement("SELECT IsCached FROM %s WHERE ToHashkey = ?", {cache.movesTable()}),
              {SqlValue::key(key)})
            == 0
        && cache.fetchRow() && cache.getInt(0) >= 1;
    cache.freeResult();
    if (cached)
        return true;

    // The algorithm field names, each preceded by ", ", so they can follow the fixed column lists
    // of both the select and the insert.
    std::string suffix;
    for (const AlgorithmField& field : storage_.fields())
        suffix += ", " + field.name;
    const std::string& positions = mysql.positionsTable();
    // Column count of each joined row, e.g. 15 with two algorithm fields.
    const int columns = kFixedFaultInColumns + static_cast<int>(storage_.fields().size());
    if (mysql.queryBound(
            fillStatement("SELECT %s.Hashkey, WinValue, IsDoing, IsRunningJob, StopExpanding, ParentCount, "
                          "MoveId, FromHashkey, ToHashkey, IsWhiteMove, MoveValue, MoveCount, JobCount %s "
                          "FROM %s JOIN %s ON ToHashkey = %s.Hashkey WHERE FromHashkey = ?;",
                {positions, suffix, mysql.movesTable(), positions, positions}),
            {SqlValue::key(key)})
        != 0) {
        mysql.freeResult();
        return false;
    }
    // Each row is one edge out of key joined with the position it leads to; the position part is
    // columns 0 to 5.
    while (mysql.fetchRow()) {
        std::string position = copyValues(0, 6);
        // "a,b,c,d,e,f," becomes "a,b,c,d,e,f)", which closes the "VALUES (" of the statement.
        position.back() = ')';
        cache.execute(
            fillStatement("INSERT INTO %s (Hashkey, WinValue, IsDoing, IsRunningJob, StopExpanding, "
                          "ParentCount) VALUES (%s;",
                {cache.positionsTable(), position}));
        // The edge part is column 6 onward, ending in a comma, and the literal 0 after it fills
        // IsCached because the child's own children are not cached yet; with two fields, 9 values
        // are copied.
        cache.execute(fillStatement("INSERT INTO %s (MoveId, FromHashkey, ToHashkey, IsWhiteMove, MoveValue, "
                                    "MoveCount, JobCount %s, IsCached) VALUES (%s0);",
            {cache.movesTable(), suffix, copyValues(6, columns - 6)}));
    }
    mysql.freeResult();

    // A failure in this block returns after edges and positions were already inserted but before
    // the marking below, so a later call reads MySQL again.
    if (storage_.primary().keepsGoPositions) {
        if (mysql.queryBound(
                fillStatement("SELECT Hashkey, BaseHashkey, LoopDepth, LoopList, RZoneAndBitMap, "
                              "RZoneOrBitMap, ActiveBitMap, DiffAndRangeSumPieceCountList, "
                              "PremiseDiffAndSumPieceCountList, GHIInfoForWinChildrenInJob FROM GoPositions "
                              "JOIN %s ON ToHashkey = Hashkey WHERE FromHashkey = ?;",
                    {mysql.movesTable()}),
                {SqlValue::key(key)})
            != 0) {
            mysql.freeResult();
            return false;
        }
        while (mysql.fetchRow()) {
            std::string values = copyValues(0, static_cast<int>(kGoPositionColumns.size()));
            values.back() = ')';
            cache.execute(
                "INSERT INTO GoPositions (" + joined(kGoPositionColumns, ", ") + ") VALUES (" + values + ";");
        }
        mysql.freeResult();
    }

    // Marks every edge into key, not only the one tested above, so whichever edge the next check
    // reads first gives the same answer.
    cache.executeBound(fillStatement("UPDATE %s SET IsCached = 1 WHERE ToHashkey = ?;", {cache.movesTable()}),
        {SqlValue::key(key)});
    return true;
}

int JobLevelCache::loadPosition(std::uint64_t key)
{
    if (!storage_.isCaching())
        return 0;
    SQLiteAdaptor& cache = storage_.sqlite();
    DatabaseAdaptor& mysql = storage_.mysql();
    int parentCount = 0;
    if (mysql.queryBound(fillStatement("SELECT Hashkey, WinValue, IsDoing, IsRunningJob, StopExpanding, "
                                       "ParentCount FROM %s WHERE Hashkey = ?;",
                             {mysql.positionsTable()}),
            {SqlValue::key(key)})
            == 0
        && mysql.fetchRow()) {
        std::string position = copyValues(0, 6);
        position.back() = ')';
        cache.execute(
            fillStatement("INSERT INTO %s (Hashkey, WinValue, IsDoing, IsRunningJob, StopExpanding, "
                          "ParentCount) VALUES (%s;",
                {cache.positionsTable(), position}));
        // ParentCount is column 5 of this select; the result stays 0 when the query fails or MySQL
        // has no such row.
        parentCount = mysql.getInt(5);
    }
    mysql.freeResult();
    return parentCount;
}

void JobLevelCache::incrementParentCount(std::uint64_t key)
{
    if (!storage_.isCaching())
        return;
    SQLiteAdaptor& cache = storage_.sqlite();
    // Only the cached row changes; MySQL receives the new count with the next flush.
    cache.executeBound(fillStatement("UPDATE %s SET ParentCount = ParentCount + 1 WHERE Hashkey = ?;",
                           {cache.positionsTable()}),
        {SqlValue::key(key)});
}

bool JobLevelCache::checkpoint(std::uint64_t expansionCounter, const std::vector<std::uint64_t>& keep)
{
    const int interval = storage_.settings().checkpointInterval;
    // With an interval of 1000, counters 1000 and 2000 run a checkpoint while 0, 999 and 1500 do
    // not; an interval of 0 or less turns checkpoints off.
    if (!storage_.isCaching() || expansionCounter == 0 || interval <= 0
        || expansionCounter % static_cast<std::uint64_t>(interval) != 0)
        return false;
    // Rows are only dropped from the cache once MySQL has them.
    if (flush())
        evict(keep);
    // True reports that the checkpoint ran, even when the flush failed and nothing was evicted.
    return true;
}

void JobLevelCache::evict(const std::vector<std::uint64_t>& keep)
{
    SQLiteAdaptor& cache = storage_.sqlite();
    const std::string& moves = cache.movesTable();
    const std::string& positions = cache.positionsTable();
    // Key 0 starts the list, so the NOT IN lists are never empty and the position with key 0 is
    // always kept.
    std::string kept = cache.keyLiteral(0);
    for (std::uint64_t key : keep)
        kept += "," + cache.keyLiteral(key);
    // Step one: every edge without running jobs that does not lead into a kept position is marked
    // for eviction.
    cache.execute(fillStatement(
        "UPDATE %s SET IsCached = -1 WHERE JobCount = 0 AND ToHashkey NOT IN (%s);", {moves, kept}));
    // Step two: a marked edge whose parent is the child of an edge still marked 1 stays, since
    // that parent's children count as cached, but is reset to 0 because its own child's children
    // may be removed.
    cache.execute(
        fillStatement("UPDATE %s SET IsCached = 0 WHERE MoveId in (SELECT MoveId FROM %s WHERE IsCached = "
                      "-1 AND FromHashkey in (SELECT ToHashkey FROM %s WHERE IsCached = 1));",
            {moves, moves, moves}));
    // Step three: the edges still marked are deleted.
    cache.execute(fillStatement(
        "DELETE FROM %s WHERE MoveId in (SELECT MoveId FROM %s WHERE IsCached = -1);", {moves, moves}));
    // GoPositions rows go before the positions, because this subquery finds the orphaned positions
    // by reading the positions table.
    if (storage_.primary().keepsGoPositions)
        cache.execute(
            fillStatement("DELETE FROM GoPositions WHERE Hashkey In(SELECT Hashkey FROM %s LEFT JOIN %s ON "
                          "Hashkey = ToHashkey WHERE FromHashkey IS NULL) AND Hashkey NOT IN (%s);",
                {positions, moves, kept}));
    // Step four: positions that no remaining edge leads to are deleted, except those in keep.
    cache.execute(
        fillStatement("DELETE FROM %s WHERE Hashkey In(SELECT Hashkey FROM %s LEFT JOIN %s ON Hashkey = "
                      "ToHashkey WHERE FromHashkey IS NULL) AND Hashkey NOT IN (%s);",
            {positions, positions, moves, kept}));
}

bool JobLevelCache::flush()
{
    if (!storage_.isCaching())
        return true;
    SQLiteAdaptor& cache = storage_.sqlite();
    DatabaseAdaptor& mysql = storage_.mysql();
    std::vector<std::string> moveColumns = kMoveColumns;
    for (const AlgorithmField& field : storage_.fields())
        moveColumns.push_back(field.name);
    // The call stands before "&& ok" so each table is written even after an earlier one failed.
    bool ok = flushTable(cache.positionsTable(), mysql.positionsTable(), kPositionColumns);
    ok = flushTable(cache.movesTable(), mysql.movesTable(), moveColumns) && ok;
    if (storage_.primary().keepsGoPositions)
        ok = flushTable("GoPositions", "GoPositions", kGoPositionColumns) && ok;
    return ok;
}

bool JobLevelCache::flushTable(
    const std::string& cacheTable, const std::string& mysqlTable, const std::vector<std::string>& columns)
{
    SQLiteAdaptor& cache = storage_.sqlite();
    DatabaseAdaptor& mysql = storage_.mysql();
    const std::string list = joined(columns, ", ");
    if (cache.query(fillStatement("SELECT %s FROM %s;", {list, cacheTable})) != 0) {
        cache.freeResult();
        return false;
    }
    std::vector<std::string> updates;
    for (const std::string& column : columns)
        updates.push_back(column + " = VALUES(" + column + ")");
    // Each batch is one MySQL upsert: a row whose key already exists is overwritten column by
    // column with the cached values.
    const std::string head = fillStatement("INSERT INTO %s (%s) VALUES ", {mysqlTable, list});
    const std::string tail = " ON DUPLICATE KEY UPDATE " + joined(updates, ", ");
    const int count = static_cast<int>(columns.size());
    bool ok = true;
    std::string text = head;
    // Drops the trailing comma of the last row group, sends the batch and restarts from head; a
    // failed batch makes ok false but later batches are still sent.
    auto send = [&] {
        text.pop_back();
        ok = mysql.execute(text + tail) == 0 && ok;
        text = head;
    };
    while (cache.fetchRow()) {
        std::string values;
        for (int i = 0; i < count; ++i)
            values += valueFor(mysql, cache, i) + ",";
        values.back() = ')';
        text += "(" + values + ",";
        // The size is tested after a row is appended, so a batch can pass the limit by one row and
        // never holds zero rows.
        if (text.size() >= kFlushStatementSize)
            send();
    }
    // Sends the rows added since the last send; an empty cache table sends nothing and leaves ok
    // true.
    if (text.size() > head.size())
        send();
    cache.freeResult();
    return ok;
}
