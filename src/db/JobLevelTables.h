#pragma once

#include <string>

class DatabaseAdaptor;
class JobLevelStorage;

// Creation, renaming and indexing of the job-level tables.
class JobLevelTables {
public:
    static constexpr const char* kSQLiteScript = "JL_SQLite_initialize.sql";
    static constexpr const char* kMySqlScript = "JL_MySQL_initialize.sql";

    explicit JobLevelTables(JobLevelStorage& storage);

    // In the SQLite modes, creates the SQLite tables from the script, adds
    // the algorithm fields and, when kept, GoPositions. With flush, also
    // creates the MySQL tables the same way, after dropping and creating the
    // MySQL database again when drop is set. A failing step does not stop
    // the later ones; the result is false when any failed. In the cache mode
    // the cache's MoveIds then continue above the largest one in MySQL, so
    // that a flush never overwrites an edge it did not read.
    bool initialiseTables(bool flush, bool drop);
    // Creates, as initialiseTables does, only the tables that are missing:
    // those of the SQLite database in the SQLite modes, those of MySQL in
    // the MySQL and cache modes. Existing tables keep their rows. False when
    // a table could not be made.
    bool ensureTables();
    // Renames the current tables of the primary adaptor (and, in the cache
    // mode, of MySQL too) to the given names. The adaptors keep their
    // current names, so that the next initialisation creates fresh tables
    // under them. False for names that are not SQL identifiers.
    //
    // In MySQL the foreign keys of GoPositions would follow the renamed
    // positions table and refuse every row of the fresh one; GoPositions
    // then serves the tables under both names and keeps no foreign key.
    bool renameTables(const std::string& moves, const std::string& positions);
    // The indexes of the single-thread probe's copies, on the primary adaptor.
    bool createSingleThreadIndexes();
    // Drops the two tables where they exist (on the primary adaptor and, in
    // the cache mode, on MySQL too). False for names that are not SQL
    // identifiers or when a drop failed.
    bool dropTables(const std::string& moves, const std::string& positions);

private:
    bool initialiseSQLite();
    bool initialiseMySql(bool drop);
    bool addAlgorithmFields(DatabaseAdaptor& adaptor);
    bool tableExists(DatabaseAdaptor& adaptor, const std::string& table);
    bool dropGoPositionsForeignKeys(DatabaseAdaptor& mysql);
    bool continueCacheMoveIds();

    JobLevelStorage& storage_;
};
