/*
 * Holds the two adaptors and the settings of one search, opens its SQLite side and chooses the
 * adaptor the search works on.
 */
#include "db/JobLevelStorage.h"

#include "base/Fatal.h"
#include "db/SQLiteAdaptor.h"
#include "db/SqlIdentifier.h"

#include <system_error>

JobLevelStorage::JobLevelStorage(
    DatabaseAdaptor& mysql, SQLiteAdaptor& sqlite, StorageSettings settings, AlgorithmFields fields)
    : mysql_(mysql)
    , sqlite_(sqlite)
    , settings_(std::move(settings))
    , fields_(std::move(fields))
{
    // Field names go into statements unquoted or inside backticks, so any name that is not an SQL
    // identifier stops the program here.
    for (const AlgorithmField& field : fields_) {
        if (!isSqlIdentifier(field.name))
            fatalError(
                "Job-level tables", "Algorithm field \"" + field.name + "\" is not an SQL identifier.");
    }
}

int JobLevelStorage::openCache()
{
    if (settings_.mode == StorageMode::MySql)
        return 0;
    // The in-memory database ignores cacheFile and keepCacheFile.
    if (settings_.inMemorySQLite)
        return sqlite_.connect(":memory:", "", "", "", 0);
    // Each initialisation starts empty; a journal left beside an old file
    // would otherwise be replayed into the new one.
    sqlite_.disconnect();
    // Removal errors, such as a file that is not there, are ignored.
    std::error_code ignored;
    if (!settings_.keepCacheFile) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(settings_.cacheFile.string() + suffix, ignored);
    }
    return sqlite_.connect(settings_.cacheFile.string(), "", "", "", 0);
}

DatabaseAdaptor& JobLevelStorage::primary() const
{
    if (settings_.mode == StorageMode::MySql)
        return mysql_;
    return sqlite_;
}

bool JobLevelStorage::setTableNames(const std::string& moves, const std::string& positions)
{
    // When MySQL refuses the names, the SQLite adaptor is left untouched.
    if (!mysql_.setTableNames(moves, positions))
        return false;
    return sqlite_.setTableNames(moves, positions);
}

std::string JobLevelStorage::describeStorage() const
{
    return ::describeStorage(settings_);
}

std::string JobLevelStorage::flushConfirmationText() const
{
    std::string names;
    // Each name is followed by a space.
    for (const AlgorithmField& field : fields_)
        names += field.name + " ";
    return "DB type: " + describeStorage() + "\nAlgorithm fields: " + names + "\nYes to flush MySQL database";
}
