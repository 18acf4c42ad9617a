/*
 * Builds a StorageSettings value from the values read by MySqlIni, and renders one as a short
 * label. The storage type number is mapped first. An unknown number makes storageSettingsFrom
 * return nothing. Fields not taken from the ini (the cache file and its keep flag) keep their
 * defaults.
 */
#include "db/StorageSettings.h"

#include "config/MySqlIni.h"

std::optional<StorageMode> storageModeFromNumber(int dbType)
{
    switch (dbType) {
    case 0:
        return StorageMode::MySql;
    case 1:
        return StorageMode::SQLite;
    case 2:
        return StorageMode::SQLiteCache;
    default:
        return std::nullopt;
    }
}

std::optional<StorageSettings> storageSettingsFrom(const MySqlIni& ini)
{
    std::optional<StorageMode> mode = storageModeFromNumber(ini.dbType);
    if (!mode)
        return std::nullopt;
    StorageSettings settings;
    settings.mode = *mode;
    settings.inMemorySQLite = ini.inMemorySqlite;
    settings.checkpointInterval = ini.cacheCheckpointingInterval;
    settings.mysqlDatabase = ini.dbName;
    // The scripts are looked for in the folder that holds the ini file itself: a file at
    // cfg/DB.ini gives cfg.
    settings.scriptFolder = ini.filePath().parent_path();
    return settings;
}

std::string describeStorage(const StorageSettings& settings)
{
    if (settings.mode == StorageMode::MySql)
        return "MySQL";
    std::string text = settings.mode == StorageMode::SQLite ? "No Cache SQLite " : "Cache with SQLite ";
    return text + (settings.inMemorySQLite ? "in memory" : "in disk");
}
