/*
 * Checks how storage settings become text and where they are read from. describeStorage maps a
 * mode plus the in-memory flag to a label, and JobLevelStorage reuses that label in its flush
 * confirmation. storageSettingsFrom reads the mode, the in-memory flag, the checkpoint interval,
 * the MySQL database name and the script folder from a DB.ini written into a temporary folder.
 */
#include "db/StorageSettings.h"

#include "base/FileIo.h"
#include "config/MySqlIni.h"
#include "db/JobLevelStorage.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(StorageSettingsTest, DescribesEachMode)
{
    struct Case {
        StorageMode mode;
        bool inMemory;
        const char* text;
    };
    // MySql gives one label whatever the in-memory flag; only the two SQLite modes tell memory
    // from disk.
    for (const Case& c : {Case {StorageMode::MySql, true, "MySQL"},
             Case {StorageMode::SQLite, true, "No Cache SQLite in memory"},
             Case {StorageMode::SQLite, false, "No Cache SQLite in disk"},
             Case {StorageMode::SQLiteCache, true, "Cache with SQLite in memory"},
             Case {StorageMode::SQLiteCache, false, "Cache with SQLite in disk"}}) {
        StorageSettings settings;
        settings.mode = c.mode;
        settings.inMemorySQLite = c.inMemory;
        EXPECT_EQ(describeStorage(settings), c.text);
    }
    MySqlAdaptor mysql;
    SQLiteAdaptor sqlite;
    StorageSettings settings;
    settings.mode = StorageMode::SQLiteCache;
    // The algorithm field names appear in the given order, each followed by a blank, which is why
    // the confirmation has a blank before its line break. Settings left at their defaults are
    // described as in memory.
    JobLevelStorage storage(mysql, sqlite, settings, {{"WinRate", 0}, {"UcbScore", 0}});
    EXPECT_EQ(storage.flushConfirmationText(),
        "DB type: Cache with SQLite in memory\nAlgorithm fields: WinRate UcbScore \nYes to flush MySQL "
        "database");
}

TEST(StorageSettingsTest, ComesFromTheCacheSectionOfTheDatabaseSettings)
{
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    ASSERT_TRUE(writeFileAtomically(folder / "DB.ini",
        "[DBConn]\nDBName=jl\n[CacheConfigure]\nDBType=2\nInMemorySQLite=0\nCacheCheckpointingInterval="
        "500\n"));
    {
        MySqlIni ini(folder);
        // Here DBType=2 comes back as the SQLite cache mode, and the script folder is the folder
        // that held DB.ini.
        std::optional<StorageSettings> settings = storageSettingsFrom(ini);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->mode, StorageMode::SQLiteCache);
        EXPECT_FALSE(settings->inMemorySQLite);
        EXPECT_EQ(settings->checkpointInterval, 500);
        EXPECT_EQ(settings->mysqlDatabase, "jl");
        EXPECT_EQ(settings->scriptFolder, folder);
        // A dbType with no matching mode makes storageSettingsFrom return an empty optional
        // instead of some default settings.
        ini.dbType = 3;
        EXPECT_FALSE(storageSettingsFrom(ini));
    }
}
