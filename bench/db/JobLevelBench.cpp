// Job-level tables in each storage mode: positions and edges inserted and
// read back per second, and a cache flush of 100,000 rows into MariaDB
// against the same rows inserted one statement at a time.
//
// The MariaDB cases need the EDITOR_TEST_MYSQL_* variables of the test
// server (scripts/test-mariadb.sh) and are skipped without them.
#include "db/BfsStatements.h"
#include "db/JobLevelCache.h"
#include "db/JobLevelStorage.h"
#include "db/JobLevelTables.h"
#include "db/JobTableAccess.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Each grow step adds one position and one edge, so a round inserts 2,000 rows. The read-back tree
// holds this many edges plus the root.
constexpr int kEdgesPerIteration = 1000;

// The port stays 0 unless the environment sets it. std::atoi also yields 0 for a port that is not
// a number.
struct Server {
    std::string host, user, password;
    int port = 0;
};

// Returns a server only when all four variables are set. If any one is missing, every MariaDB case
// skips.
std::optional<Server> serverFromEnvironment()
{
    const char* host = std::getenv("EDITOR_TEST_MYSQL_HOST");
    const char* port = std::getenv("EDITOR_TEST_MYSQL_PORT");
    const char* user = std::getenv("EDITOR_TEST_MYSQL_USER");
    const char* password = std::getenv("EDITOR_TEST_MYSQL_PASSWORD");
    if (!host || !port || !user || !password)
        return std::nullopt;
    return Server {host, user, password, std::atoi(port)};
}

// Fresh job-level tables in one storage mode, in a database of their own.
class Tables {
public:
    bool open(StorageMode mode, bool inMemory, benchmark::State& state)
    {
        // The folder name, and below the database name, carry the process id, so two runs at the
        // same time do not share files or tables.
        folder_ = std::filesystem::temp_directory_path() / ("editor_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        StorageSettings settings;
        settings.mode = mode;
        settings.inMemorySQLite = inMemory;
        settings.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
        settings.cacheFile = folder_ / "JobLevelCache.s3db";
        // Only the modes that use MariaDB need the test server. Pure SQLite never connects the
        // mysql adaptor, so that adaptor stays unconnected in this mode.
        if (mode != StorageMode::SQLite) {
            std::optional<Server> server = serverFromEnvironment();
            if (!server) {
                state.SkipWithError("EDITOR_TEST_MYSQL_* not set");
                return false;
            }
            settings.mysqlDatabase = "editor_bench_" + std::to_string(getpid());
            // The admin connection opens the existing editor_test database only to create the
            // benchmark's own database. The member adaptor then connects to the new one, and
            // connect answers 0 on success.
            MySqlAdaptor admin;
            admin.connect(server->host, server->user, server->password, "editor_test", server->port);
            admin.execute("CREATE DATABASE IF NOT EXISTS `" + settings.mysqlDatabase + "`;");
            if (mysql.connect(
                    server->host, server->user, server->password, settings.mysqlDatabase, server->port)
                != 0) {
                state.SkipWithError("cannot connect to the MariaDB test server");
                return false;
            }
        }
        // The storage holds references to both adaptors whatever the mode. It also gets the three
        // algorithm fields, each with 0.
        storage = std::make_unique<JobLevelStorage>(mysql, sqlite, settings,
            AlgorithmFields {{"WinRate", 0}, {"WinRateSquareSum", 0}, {"UcbScore", 0}});
        storage->openCache();
        // Tables are created right after the cache is opened. The first flag is true exactly when
        // MariaDB takes part.
        JobLevelTables(*storage).initialiseTables(mode != StorageMode::SQLite, true);
        return true;
    }

    // The database is dropped only when open got as far as building the storage in a MariaDB mode.
    // If open skipped earlier, only the adaptors are disconnected and the folder removed.
    ~Tables()
    {
        if (storage && storage->mode() != StorageMode::SQLite)
            mysql.execute("DROP DATABASE IF EXISTS `" + storage->settings().mysqlDatabase + "`;");
        sqlite.disconnect();
        mysql.disconnect();
        std::filesystem::remove_all(folder_);
    }

    // Public, because the flush and row-by-row cases use the adaptors directly.
    MySqlAdaptor mysql;
    SQLiteAdaptor sqlite;
    std::unique_ptr<JobLevelStorage> storage;

private:
    std::filesystem::path folder_;
};

// A tree growing by one random edge (and its new child) at a time.
struct Grower {
    std::mt19937_64 random {7};
    // Starts with key 0, the root, which every caller inserts before the first grow.
    std::vector<std::uint64_t> keys {0};

    void grow(JobTableAccess& rows, JobLevelCache& cache)
    {
        // The parent is any key grown so far, so the tree branches at random rather than forming a
        // chain.
        std::uint64_t parent = keys[random() % keys.size()];
        std::uint64_t child = random();
        // The parent's children are faulted in before the new edge touches them.
        cache.faultInChildren(parent);
        // A random 64-bit child can repeat an existing key. The check inserts its position only
        // when the cache does not already hold it.
        if (cache.loadPosition(child) <= 0)
            rows.insertPosition(child);
        // The flag alternates with the tree's size, and the last value takes child modulo 1024,
        // giving 0 to 1023.
        rows.insertMove(parent, child, keys.size() % 2 == 0, static_cast<int>(child % 1024));
        cache.incrementParentCount(child);
        // The new child can be picked as a parent by later steps.
        keys.push_back(child);
    }
};

void insertEdges(benchmark::State& state, StorageMode mode, bool inMemory)
{
    Tables tables;
    if (!tables.open(mode, inMemory, state))
        return;
    JobTableAccess rows(tables.storage->primary());
    JobLevelCache cache(*tables.storage);
    rows.insertPosition(0);
    // The grower lives across rounds, so every round adds its 1,000 edges to an ever larger tree.
    Grower grower;
    for (auto _ : state) {
        for (int i = 0; i < kEdgesPerIteration; ++i)
            grower.grow(rows, cache);
    }
    // Two rows per edge. Because the counter is a rate, the total is divided by the elapsed time.
    state.counters["positions+edges/s"] = benchmark::Counter(
        2.0 * kEdgesPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void readBack(benchmark::State& state, StorageMode mode, bool inMemory)
{
    Tables tables;
    if (!tables.open(mode, inMemory, state))
        return;
    JobTableAccess rows(tables.storage->primary());
    BfsStatements statements(tables.storage->primary());
    JobLevelCache cache(*tables.storage);
    rows.insertPosition(0);
    Grower grower;
    // The 1,000-edge tree is built before timing starts, so only the reads are measured.
    for (int i = 0; i < kEdgesPerIteration; ++i)
        grower.grow(rows, cache);
    std::size_t rowsRead = 0;
    for (auto _ : state) {
        // Visits every key, 1,001 in all. For each it reads the key's children and its win value,
        // counting each child row plus one row for the position itself.
        for (std::uint64_t key : grower.keys) {
            cache.faultInChildren(key);
            rowsRead += statements.childrenForEditor(key).size();
            benchmark::DoNotOptimize(rows.getWinValue(key));
            ++rowsRead;
        }
    }
    state.counters["positions+edges/s"]
        = benchmark::Counter(static_cast<double>(rowsRead), benchmark::Counter::kIsRate);
}

// 50,000 positions and 50,000 edges in the cache, written into empty MariaDB
// tables by one flush.
void fillCache(SQLiteAdaptor& sqlite, int edges)
{
    // One transaction around all the inserts into the SQLite side, which the flush then copies.
    sqlite.execute("BEGIN;");
    JobTableAccess rows(sqlite);
    rows.insertPosition(0);
    std::mt19937_64 random(11);
    std::vector<std::uint64_t> keys {0};
    // Starts at 1 because key 0 is already inserted. Each step adds a random child under a random
    // existing key.
    for (int i = 1; i < edges; ++i) {
        std::uint64_t child = random();
        rows.insertPosition(child);
        rows.insertMove(keys[random() % keys.size()], child, i % 2 == 0, i);
        keys.push_back(child);
    }
    sqlite.execute("COMMIT;");
}

void BM_CacheFlush100k(benchmark::State& state)
{
    Tables tables;
    // The cache mode keeps its SQLite side in memory. Only the flush into MariaDB is timed.
    if (!tables.open(StorageMode::SQLiteCache, true, state))
        return;
    fillCache(tables.sqlite, 50000);
    JobLevelCache cache(*tables.storage);
    for (auto _ : state) {
        // Emptying the MariaDB tables is left out of the timing. It gives every flush the same
        // empty tables to write into.
        state.PauseTiming();
        tables.mysql.execute("DELETE FROM Moves;");
        tables.mysql.execute("DELETE FROM Positions;");
        state.ResumeTiming();
        if (!cache.flush())
            state.SkipWithError("flush failed");
    }
    // The rate is figured from 100,000 rows per round.
    state.counters["rows/s"]
        = benchmark::Counter(100000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same kind of rows sent one INSERT each (10,000 rows), for comparison.
void BM_RowByRowInsert10k(benchmark::State& state)
{
    Tables tables;
    if (!tables.open(StorageMode::MySql, true, state))
        return;
    JobTableAccess rows(tables.mysql);
    for (auto _ : state) {
        state.PauseTiming();
        tables.mysql.execute("DELETE FROM Moves;");
        tables.mysql.execute("DELETE FROM Positions;");
        state.ResumeTiming();
        // The same seed every round gives the same keys. This relies on the tables having just
        // been emptied.
        std::mt19937_64 random(11);
        std::uint64_t parent = 0;
        // A chain of 5,000 positions with one edge each, making the 10,000 rows the counter
        // assumes.
        for (int i = 0; i < 5000; ++i) {
            std::uint64_t child = random();
            rows.insertPosition(child);
            rows.insertMove(parent, child, i % 2 == 0, i);
            parent = child;
        }
    }
    state.counters["rows/s"]
        = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// All database cases run on wall-clock time, because much of their work is done by the database
// server or the disk rather than by this thread.
BENCHMARK_CAPTURE(insertEdges, SQLiteMemory, StorageMode::SQLite, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(insertEdges, SQLiteFile, StorageMode::SQLite, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(insertEdges, MariaDB, StorageMode::MySql, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(insertEdges, CacheInMemory, StorageMode::SQLiteCache, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(readBack, SQLiteMemory, StorageMode::SQLite, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(readBack, SQLiteFile, StorageMode::SQLite, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(readBack, MariaDB, StorageMode::MySql, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(readBack, CacheInMemory, StorageMode::SQLiteCache, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Fixed round counts, since each round of these two writes thousands of rows to the server.
BENCHMARK(BM_CacheFlush100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RowByRowInsert10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
