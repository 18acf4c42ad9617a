#pragma once

#include <filesystem>
#include <optional>
#include <string>

class MySqlIni;

// Where the job-level tables live ("DBType" of "DB.ini").
enum class StorageMode {
    MySql = 0,
    // An SQLite database only.
    SQLite = 1,
    // MySQL, with an SQLite cache holding the part of the tree in use.
    SQLiteCache = 2,
};

struct StorageSettings {
    StorageMode mode = StorageMode::MySql;
    bool inMemorySQLite = true;
    // The cache is written back and thinned out at every multiple of this
    // many inserted moves; 0 or less: never.
    int checkpointInterval = 100000;
    // The MySQL database that initialisation drops and creates again.
    std::string mysqlDatabase;
    // Where the initialisation scripts are.
    std::filesystem::path scriptFolder = "ini";
    // The on-disk SQLite database, deleted before every opening unless
    // keepCacheFile is set (SQLite-only tables that are to last).
    std::filesystem::path cacheFile = "JobLevelCache.s3db";
    bool keepCacheFile = false;
};

// Nothing for a number that is no storage mode.
std::optional<StorageMode> storageModeFromNumber(int dbType);

// The settings of "DB.ini"; nothing when its "DBType" is no storage mode.
std::optional<StorageSettings> storageSettingsFrom(const MySqlIni& ini);

// "MySQL", or "No Cache SQLite " / "Cache with SQLite " followed by
// "in memory" / "in disk".
std::string describeStorage(const StorageSettings& settings);
