/*
 * Prepares a JobLevelFixture: storage settings for the chosen backend, a scratch MariaDB database
 * when the backend needs one, and freshly initialised job-level tables. It then clears the
 * messages and recorded statements that setup produced, so tests start from nothing.
 */
#include "JobLevelFixture.h"

#include "db/JobLevelTables.h"

#include <gtest/gtest.h>

// Three algorithm columns, each defaulting to 0, that the storage adds to its tables.
AlgorithmFields JobLevelFixture::uctFields()
{
    return {{"WinRate", 0}, {"WinRateSquareSum", 0}, {"UcbScore", 0}};
}

bool JobLevelFixture::open(const JobLevelBackend& backend, int checkpointInterval)
{
    StorageSettings settings;
    settings.mode = backend.mode;
    settings.inMemorySQLite = backend.inMemory;
    settings.checkpointInterval = checkpointInterval;
    settings.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
    settings.cacheFile = folder / "JobLevelCache.s3db";
    if (backend.mode != StorageMode::SQLite) {
        server = TestMySqlServer::fromEnvironment();
        if (!server) {
            skipReason = "EDITOR_TEST_MYSQL_* not set; ./test.sh starts the MariaDB test server";
            return false;
        }
        scratch = std::make_unique<ScratchDatabase>(*server);
        EXPECT_EQ(scratch->connect(mysql), 0);
        settings.mysqlDatabase = scratch->name();
    }
    recorder = std::make_unique<RecordingAdaptor>(mysql);
    // The storage gets the recorder rather than mysql, so every server statement is logged; SQLite
    // is handed over directly.
    storage = std::make_unique<JobLevelStorage>(*recorder, sqlite, settings, uctFields());
    storage->primary().keepsGoPositions = true;
    EXPECT_EQ(storage->openCache(), 0);
    std::string shown;
    // The streamed lambda runs only when the expectation fails, giving the host's messages as the
    // reason.
    EXPECT_TRUE(JobLevelTables(*storage).initialiseTables(backend.mode != StorageMode::SQLite, true)) << [&] {
        for (const auto& message : host.messages)
            shown += message.text + "\n";
        return shown;
    }();
    host.messages.clear();
    recorder->statements.clear();
    return true;
}

// Runs before the members are destroyed, so both connections close while storage and recorder
// still exist.
JobLevelFixture::~JobLevelFixture()
{
    sqlite.disconnect();
    mysql.disconnect();
}
