/*
 * Creates, checks, renames and drops the job-level tables on the adaptors of one storage. The
 * SQLite side is built from a script plus the GoPositions table, the MySQL side from its own
 * script, optionally after the whole database is recreated; both then receive one double column
 * per algorithm field. In the caching mode the SQLite MoveId counter is set to continue after the
 * largest MySQL MoveId, so edges created in the cache get ids MySQL does not already hold. Renames
 * and drops first remove the MySQL foreign keys of GoPositions, which refer to the positions
 * table, then act on the primary adaptor and, when caching, on MySQL too.
 */
#include "db/JobLevelTables.h"

#include "base/Numbers.h"
#include "db/JobLevelStorage.h"
#include "db/SQLiteAdaptor.h"
#include "db/SqlIdentifier.h"
#include "db/SqlTemplate.h"

namespace {

// Keys are TEXT columns here and BIGINT UNSIGNED in the MySQL statement below, as each adaptor
// writes keys in its own form; this statement has no IF NOT EXISTS, so initialiseSQLite runs it
// only after finding the table missing.
constexpr const char* kSQLiteGoPositions
    = "CREATE TABLE GoPositions ( Hashkey TEXT NOT NULL PRIMARY KEY, BaseHashkey TEXT UNSIGNED NOT NULL, "
      "LoopDepth "
      "INT NOT NULL DEFAULT 0, LoopList TEXT NOT NULL, RZoneAndBitMap TEXT UNSIGNED NOT NULL, RZoneOrBitMap "
      "TEXT "
      "UNSIGNED NOT NULL, ActiveBitMap TEXT UNSIGNED NOT NULL, DiffAndRangeSumPieceCountList TEXT NOT NULL "
      "DEFAULT '', "
      "PremiseDiffAndSumPieceCountList TEXT NOT NULL DEFAULT '', GHIInfoForWinChildrenInJob TEXT NOT NULL "
      "DEFAULT '', "
      "FOREIGN KEY(Hashkey) REFERENCES Positions(Hashkey) ON DELETE CASCADE ON UPDATE CASCADE, FOREIGN "
      "KEY(BaseHashkey) REFERENCES Positions(Hashkey) ON DELETE CASCADE ON UPDATE CASCADE )";
constexpr const char* kSQLiteGoPositionsIndex
    = "CREATE INDEX IF NOT EXISTS Index_GoPositions_Hashkey ON GoPositions(Hashkey);";
constexpr const char* kMySqlGoPositions
    = "CREATE TABLE IF NOT EXISTS GoPositions ( Hashkey BIGINT UNSIGNED NOT NULL PRIMARY KEY, BaseHashkey "
      "BIGINT "
      "UNSIGNED NOT NULL, LoopDepth INT NOT NULL DEFAULT 0, LoopList TEXT NOT NULL, RZoneAndBitMap BIGINT "
      "UNSIGNED NOT "
      "NULL, RZoneOrBitMap BIGINT UNSIGNED NOT NULL, ActiveBitMap BIGINT UNSIGNED NOT NULL, "
      "DiffAndRangeSumPieceCountList TEXT NOT NULL DEFAULT '', PremiseDiffAndSumPieceCountList TEXT NOT NULL "
      "DEFAULT "
      "'', GHIInfoForWinChildrenInJob TEXT NOT NULL DEFAULT '', INDEX(Hashkey), FOREIGN KEY(Hashkey) "
      "REFERENCES "
      "Positions(Hashkey) ON DELETE CASCADE ON UPDATE CASCADE, FOREIGN KEY(BaseHashkey) REFERENCES "
      "Positions(Hashkey) ON DELETE CASCADE ON UPDATE CASCADE )";

// Run on the primary adaptor by createSingleThreadIndexes; IF NOT EXISTS lets them run again
// without error.
constexpr const char* kSingleThreadIndexes[] = {
    "CREATE UNIQUE INDEX IF NOT EXISTS Index_SingleThreadPositions_Hashkey ON "
    "SingleThreadPositions(Hashkey);",
    "CREATE UNIQUE INDEX IF NOT EXISTS Index_SingleThreadPositions_Hashkey_IsRunningJob ON "
    "SingleThreadPositions(Hashkey, IsRunningJob);",
    "CREATE UNIQUE INDEX IF NOT EXISTS Index_SingleThreadPositions_WinValue_Hashkey_IsDoing ON "
    "SingleThreadPositions(WinValue, Hashkey, IsDoing);",
    "CREATE INDEX IF NOT EXISTS Index_SingleThreadMoves_FromHashkey ON SingleThreadMoves(FromHashkey);",
    "CREATE UNIQUE INDEX IF NOT EXISTS Index_SingleThreadMoves_FromHashkey_ToHashkey ON "
    "SingleThreadMoves(FromHashkey,ToHashkey);",
    "CREATE INDEX IF NOT EXISTS Index_SingleThreadMoves_JobCount ON SingleThreadMoves(JobCount);",
    "CREATE INDEX IF NOT EXISTS Index_SingleThreadMoves_ToHashkey ON SingleThreadMoves(ToHashkey);",
    "CREATE INDEX IF NOT EXISTS Index_SingleThreadMoves_IsCached ON SingleThreadMoves(IsCached);",
    "CREATE INDEX IF NOT EXISTS Index_SingleThreadMoves_RecentlyUsed ON "
    "SingleThreadMoves(JobCount,RecentlyUsed);",
};

} // namespace

JobLevelTables::JobLevelTables(JobLevelStorage& storage)
    : storage_(storage)
{
}

bool JobLevelTables::addAlgorithmFields(DatabaseAdaptor& adaptor)
{
    bool ok = true;
    // Each field is tried even after an earlier ALTER failed, and a failure of any of them makes
    // the result false.
    for (const AlgorithmField& field : storage_.fields())
        ok = adaptor.execute(fillStatement("ALTER TABLE %s ADD `%s` double default %lf;",
                 {adaptor.movesTable(), field.name, formatFixed(field.defaultValue, 6)}))
                == 0
            && ok;
    return ok;
}

bool JobLevelTables::initialiseSQLite()
{
    SQLiteAdaptor& cache = storage_.sqlite();
    bool ok = cache.runScript(storage_.settings().scriptFolder / kSQLiteScript);
    ok = addAlgorithmFields(cache) && ok;
    // GoPositions serves the tables under every name, so a rename leaves it
    // in place for the fresh tables.
    if (storage_.primary().keepsGoPositions && !tableExists(cache, "GoPositions")) {
        ok = cache.execute(kSQLiteGoPositions) == 0 && ok;
        ok = cache.execute(kSQLiteGoPositionsIndex) == 0 && ok;
    }
    return ok;
}

bool JobLevelTables::initialiseMySql(bool drop)
{
    DatabaseAdaptor& mysql = storage_.mysql();
    bool ok = true;
    if (drop) {
        const std::string& name = storage_.settings().mysqlDatabase;
        // The name is placed inside backticks, so a name isDatabaseName rejects fails the call
        // without dropping anything; the script below still runs on the current database.
        if (isDatabaseName(name)) {
            ok = mysql.execute("DROP DATABASE `" + name + "`;") == 0 && ok;
            ok = mysql.execute("CREATE DATABASE `" + name + "`;") == 0 && ok;
            // USE switches to the recreated database so the script builds its tables there.
            ok = mysql.execute("USE `" + name + "`;") == 0 && ok;
        } else {
            ok = false;
        }
    }
    ok = mysql.runScript(storage_.settings().scriptFolder / kMySqlScript) && ok;
    ok = addAlgorithmFields(mysql) && ok;
    if (storage_.primary().keepsGoPositions)
        ok = mysql.execute(kMySqlGoPositions) == 0 && ok;
    return ok;
}

bool JobLevelTables::initialiseTables(bool flush, bool drop)
{
    bool ok = true;
    // Both SQLite modes build the SQLite tables; the MySQL tables are built only on request, with
    // drop recreating the database first.
    if (storage_.mode() != StorageMode::MySql)
        ok = initialiseSQLite() && ok;
    if (flush)
        ok = initialiseMySql(drop) && ok;
    // Comes after the MySQL tables exist, because it reads their largest MoveId.
    if (storage_.isCaching())
        ok = continueCacheMoveIds() && ok;
    return ok;
}

bool JobLevelTables::tableExists(DatabaseAdaptor& adaptor, const std::string& table)
{
    // The adaptor counts as SQLite only when it is the storage's own SQLite adaptor; any other is
    // asked through MySQL's information_schema.
    const bool isSQLite = &adaptor == &static_cast<DatabaseAdaptor&>(storage_.sqlite());
    const std::string sql = isSQLite
        ? fillStatement("SELECT COUNT(1) FROM sqlite_master WHERE type = 'table' AND name = %s;",
            {adaptor.quoteText(table)})
        : fillStatement("SELECT COUNT(1) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                        "TABLE_NAME = %s;",
            {adaptor.quoteText(table)});
    // A failed query counts as a missing table.
    bool exists = adaptor.query(sql) == 0 && adaptor.fetchRow() && adaptor.getInt(0) > 0;
    adaptor.freeResult();
    return exists;
}

bool JobLevelTables::ensureTables()
{
    bool ok = true;
    // The positions table stands for the whole set: when it is missing everything is built, when
    // it exists nothing is created.
    if (storage_.mode() != StorageMode::MySql
        && !tableExists(storage_.sqlite(), storage_.sqlite().positionsTable()))
        ok = initialiseSQLite();
    // The MySQL tables are needed in the MySQL and caching modes, and are never dropped here.
    if (storage_.mode() != StorageMode::SQLite
        && !tableExists(storage_.mysql(), storage_.mysql().positionsTable()))
        ok = initialiseMySql(false) && ok;
    if (storage_.isCaching())
        ok = continueCacheMoveIds() && ok;
    return ok;
}

bool JobLevelTables::dropGoPositionsForeignKeys(DatabaseAdaptor& mysql)
{
    std::vector<std::string> names;
    if (mysql.query("SELECT CONSTRAINT_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                    "CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = 'GoPositions';")
        == 0) {
        while (mysql.fetchRow())
            names.push_back(mysql.getString(0));
    }
    // All names are read and the result freed before any ALTER runs on the same adaptor.
    mysql.freeResult();
    bool ok = true;
    for (const std::string& name : names) {
        // Names are placed inside backticks, so only SQL identifiers are used.
        if (isSqlIdentifier(name))
            ok = mysql.execute("ALTER TABLE GoPositions DROP FOREIGN KEY `" + name + "`;") == 0 && ok;
    }
    return ok;
}

bool JobLevelTables::continueCacheMoveIds()
{
    DatabaseAdaptor& mysql = storage_.mysql();
    SQLiteAdaptor& cache = storage_.sqlite();
    if (mysql.query(fillStatement("SELECT MAX(MoveId) FROM %s;", {mysql.movesTable()})) != 0
        || !mysql.fetchRow()) {
        mysql.freeResult();
        return false;
    }
    // E.g. a largest MySQL MoveId of 500 stores seq 500, so the next MoveId SQLite assigns to an
    // edge the cache inserts is 501 and a flush does not overwrite MySQL's edge 500.
    const std::string largest = formatInt(mysql.getInt64(0));
    mysql.freeResult();
    const std::string table = cache.quoteText(cache.movesTable());
    // The old entry is deleted first so the table keeps a single row for this name.
    return cache.execute(fillStatement("DELETE FROM sqlite_sequence WHERE name = %s;", {table})) == 0
        && cache.execute(
               fillStatement("INSERT INTO sqlite_sequence (name, seq) VALUES (%s, %s);", {table, largest}))
        == 0;
}

bool JobLevelTables::renameTables(const std::string& moves, const std::string& positions)
{
    if (!isSqlIdentifier(moves) || !isSqlIdentifier(positions))
        return false;
    // Both tables are tried even when the first rename fails.
    auto rename = [&](DatabaseAdaptor& adaptor) {
        bool movesRenamed = adaptor.execute(fillStatement(
                                "ALTER TABLE `%s` RENAME TO `%s`;", {adaptor.movesTable(), moves}))
            == 0;
        bool positionsRenamed = adaptor.execute(fillStatement("ALTER TABLE `%s` RENAME TO `%s`;",
                                    {adaptor.positionsTable(), positions}))
            == 0;
        return movesRenamed && positionsRenamed;
    };
    bool ok = true;
    // GoPositions' foreign keys on MySQL point at the positions table, so they are removed first
    // and GoPositions is not bound to the table being renamed.
    if (storage_.mode() != StorageMode::SQLite && storage_.primary().keepsGoPositions)
        ok = dropGoPositionsForeignKeys(storage_.mysql());
    // In the MySQL mode the primary adaptor is MySQL, so it is renamed once; in the caching mode
    // both the SQLite cache and MySQL are renamed.
    ok = rename(storage_.primary()) && ok;
    if (storage_.isCaching())
        ok = rename(storage_.mysql()) && ok;
    return ok;
}

bool JobLevelTables::createSingleThreadIndexes()
{
    bool ok = true;
    for (const char* statement : kSingleThreadIndexes)
        ok = storage_.primary().execute(statement) == 0 && ok;
    return ok;
}

bool JobLevelTables::dropTables(const std::string& moves, const std::string& positions)
{
    if (!isSqlIdentifier(moves) || !isSqlIdentifier(positions))
        return false;
    auto drop = [&](DatabaseAdaptor& adaptor) {
        // IF EXISTS keeps a missing table from counting as a failure.
        bool ok = adaptor.execute(fillStatement("DROP TABLE IF EXISTS `%s`;", {moves})) == 0;
        return adaptor.execute(fillStatement("DROP TABLE IF EXISTS `%s`;", {positions})) == 0 && ok;
    };
    bool ok = true;
    // As in renameTables, the GoPositions foreign keys go first, since they refer to the positions
    // table being dropped.
    if (storage_.mode() != StorageMode::SQLite && storage_.primary().keepsGoPositions)
        ok = dropGoPositionsForeignKeys(storage_.mysql());
    ok = drop(storage_.primary()) && ok;
    if (storage_.isCaching())
        ok = drop(storage_.mysql()) && ok;
    return ok;
}
