#pragma once

#include "db/AlgorithmField.h"
#include "db/StorageSettings.h"

class DatabaseAdaptor;
class SQLiteAdaptor;

// The databases of one job-level search: the shared MySQL adaptor, the
// search's own SQLite adaptor, the storage mode and the algorithm fields.
// The primary adaptor, on which the search works, is the SQLite adaptor in
// the SQLite modes and the MySQL adaptor in the MySQL mode. Neither adaptor
// is owned.
class JobLevelStorage {
public:
    // Every algorithm field name must be an SQL identifier (the fields are
    // declared by the program's own algorithms).
    JobLevelStorage(
        DatabaseAdaptor& mysql, SQLiteAdaptor& sqlite, StorageSettings settings, AlgorithmFields fields);

    // In the SQLite modes, opens the SQLite adaptor on ":memory:" or on the
    // cache file, deleted first with its journal files unless it is to be
    // kept. Returns the SQLite code (0 on success); 0 in the MySQL mode.
    int openCache();

    StorageMode mode() const { return settings_.mode; }
    bool isCaching() const { return settings_.mode == StorageMode::SQLiteCache; }
    const StorageSettings& settings() const { return settings_; }
    const AlgorithmFields& fields() const { return fields_; }
    DatabaseAdaptor& primary() const;
    DatabaseAdaptor& mysql() const { return mysql_; }
    SQLiteAdaptor& sqlite() const { return sqlite_; }

    // Sets the table names on both adaptors; false (and no change) unless
    // both are SQL identifiers.
    bool setTableNames(const std::string& moves, const std::string& positions);

    std::string describeStorage() const;
    // The question asked before the tables are initialised.
    std::string flushConfirmationText() const;

private:
    DatabaseAdaptor& mysql_;
    SQLiteAdaptor& sqlite_;
    StorageSettings settings_;
    AlgorithmFields fields_;
};
