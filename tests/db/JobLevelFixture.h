#pragma once

#include "FakeDatabaseHost.h"
#include "RecordingAdaptor.h"
#include "TestMySql.h"
#include "db/JobLevelStorage.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

// Job-level tables, freshly initialised, on one of the storage backends:
// SQLite in memory or on disk alone, MariaDB alone, or MariaDB behind an
// SQLite cache. The MariaDB backends get a database of their own. The MySQL
// adaptor is seen by the storage through a recorder.
struct JobLevelBackend {
    const char* name;
    StorageMode mode;
    bool inMemory;

    friend void PrintTo(const JobLevelBackend& backend, std::ostream* out) { *out << backend.name; }
};

class JobLevelFixture {
public:
    // Skips (returns false with skipReason set) when the backend needs the
    // MariaDB test server and there is none.
    bool open(const JobLevelBackend& backend, int checkpointInterval = 100000);
    ~JobLevelFixture();

    DatabaseAdaptor& primary() { return storage->primary(); }

    static AlgorithmFields uctFields();

    FakeDatabaseHost host;
    MySqlAdaptor mysql {&host};
    std::unique_ptr<RecordingAdaptor> recorder;
    SQLiteAdaptor sqlite;
    std::optional<TestMySqlServer> server;
    std::unique_ptr<ScratchDatabase> scratch;
    TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    std::unique_ptr<JobLevelStorage> storage;
    std::string skipReason;
};
