/*
 * Exercises the SQLite cache that sits in front of the MariaDB server. Children are copied in from
 * the server on demand, checkpoints write cache rows back and then drop those that no running job
 * or kept line needs, and flushes send batched upserts. Each test fills the server adaptor or the
 * cache adaptor directly, drives a JobLevelCache built over the fixture's storage, then reads both
 * databases back with plain SQL. Server traffic is measured through the fixture's recorder, which
 * sees every statement the storage sends to MariaDB.
 */
#include "db/JobLevelCache.h"

#include "JobLevelFixture.h"
#include "db/BfsStatements.h"
#include "db/JobLevelTables.h"
#include "db/JobTableAccess.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Cache mode with an in-memory SQLite side; every test here skips when no MariaDB test server is
// configured.
const JobLevelBackend kCache {"Cache", StorageMode::SQLiteCache, true};
// Text with single and double quotes, a backslash, a statement separator and an SQL comment
// marker; tests expect it back byte for byte after it moves between the engines, so any quoting
// slip shows up.
const std::string kHostileText = "a'b\\'); DROP TABLE Moves; -- \"c\"";

class JobLevelCacheTest : public testing::Test {
protected:
    void SetUp() override { openWith(100000); }

    // SetUp passes 100000, the interval that the checkpoint counts in the tests below are measured
    // against.
    void openWith(int interval)
    {
        if (!db.open(kCache, interval))
            GTEST_SKIP() << db.skipReason;
    }

    // Rows straight into one database, keys in its own form.
    static void addEdges(
        DatabaseAdaptor& adaptor, std::uint64_t parent, std::initializer_list<std::uint64_t> children)
    {
        // Each child gets a position and a Black move with move value 0. An ASSERT failure here
        // returns only from this helper, so the calling test goes on.
        JobTableAccess rows(adaptor);
        rows.insertPosition(parent);
        for (std::uint64_t child : children) {
            rows.insertPosition(child);
            ASSERT_EQ(rows.insertMove(parent, child, false, 0), 0);
        }
    }

    // Ten-column GoPositions row whose first two columns both take the key; LoopList goes through
    // the adaptor's own quoting.
    static void addGoPosition(DatabaseAdaptor& adaptor, std::uint64_t key, const std::string& loopList)
    {
        ASSERT_EQ(adaptor.execute("INSERT INTO GoPositions VALUES(" + adaptor.keyLiteral(key) + ", "
                      + adaptor.keyLiteral(key) + ", 0, " + adaptor.quoteText(loopList)
                      + ", 1, 0, 1, '', '', '');"),
            0);
    }

    // Collects the first column of every result row as text; a failed query is reported with its
    // SQL, but the test carries on.
    static std::vector<std::string> column(DatabaseAdaptor& adaptor, const std::string& sql)
    {
        std::vector<std::string> values;
        EXPECT_EQ(adaptor.query(sql), 0) << sql;
        while (adaptor.fetchRow())
            values.push_back(adaptor.getString(0));
        adaptor.freeResult();
        return values;
    }

    // Returns how many statements reached the server since the last call and resets the count, so
    // a call before an action sets a zero baseline.
    std::size_t serverStatements()
    {
        std::size_t count = db.recorder->statements.size();
        db.recorder->statements.clear();
        return count;
    }

    JobLevelFixture db;
};

// Server tree 1 -> 2 -> {3, 4}. The move into 2 carries statistics (WinRate 0.25, MoveCount 4)
// that must arrive with it, and position 3 has a GoPositions row holding the quoted text.
TEST_F(JobLevelCacheTest, FaultInCopiesChildrenOnceAndKeepsNewerCachedRows)
{
    addEdges(db.mysql, 1, {2});
    addEdges(db.mysql, 2, {3, 4});
    addGoPosition(db.mysql, 3, kHostileText);
    ASSERT_EQ(db.mysql.execute("UPDATE Moves SET WinRate = 0.25, MoveCount = 4 WHERE ToHashkey = 2;"), 0);
    JobLevelCache cache(*db.storage);
    JobTableAccess cached(db.sqlite);

    // Faulting in 1 copies only its one child edge; IsCached stays 0 on the move into 2 because
    // 2's own children have not been fetched yet.
    EXPECT_TRUE(cache.faultInChildren(1));
    EXPECT_EQ(column(db.sqlite,
                  "SELECT ToHashkey || ':' || IsCached || ':' || WinRate || ':' || MoveCount FROM Moves;"),
        std::vector<std::string> {"2:0:0.25:4"});
    // Faulting in 2 sets IsCached on the move into 2 and brings 3 and 4 with IsCached 0, along
    // with 3's GoPositions row and the server's own MoveIds.
    EXPECT_TRUE(cache.faultInChildren(2));
    EXPECT_EQ(column(db.sqlite, "SELECT ToHashkey || ':' || IsCached FROM Moves ORDER BY ToHashkey;"),
        (std::vector<std::string> {"2:1", "3:0", "4:0"}));
    EXPECT_EQ(
        column(db.sqlite, "SELECT LoopList FROM GoPositions;"), std::vector<std::string> {kHostileText});
    EXPECT_EQ(column(db.sqlite, "SELECT MoveId FROM Moves ORDER BY ToHashkey;"),
        column(db.mysql, "SELECT MoveId FROM Moves ORDER BY ToHashkey;"));

    serverStatements();
    EXPECT_TRUE(cache.faultInChildren(2));
    EXPECT_EQ(serverStatements(), 0u) << "cached children are not read again";

    // A newer value made in the cache. Faulting in 1 again must keep it rather than take the
    // server's 0, and must report nothing to the host.
    cached.setPositionField(2, "WinValue", 1);
    EXPECT_TRUE(cache.faultInChildren(1));
    EXPECT_EQ(cached.getWinValue(2), 1);
    EXPECT_TRUE(db.host.messages.empty());
}

TEST_F(JobLevelCacheTest, LoadPositionCopiesThePositionAndItsParentCount)
{
    JobTableAccess server(db.mysql);
    server.insertPosition(9);
    server.setPositionField(9, "ParentCount", 3);
    JobLevelCache cache(*db.storage);
    // 10 is not on the server, so it reads as 0.
    EXPECT_EQ(cache.loadPosition(9), 3);
    EXPECT_EQ(cache.loadPosition(10), 0);
    cache.incrementParentCount(9);
    // The copied row is the one incremented: 3 becomes 4 in the cache.
    EXPECT_EQ(BfsStatements(db.sqlite).parentCount(9), 4);
    EXPECT_EQ(BfsStatements(db.sqlite).parentCount(10), 0);
}

TEST_F(JobLevelCacheTest, CheckpointFlushesAndEvictsWhatNoRunningJobNeeds)
{
    // 0 -> 1 (a job running) -> 2, and 0 -> 3.
    addEdges(db.sqlite, 0, {1, 3});
    addEdges(db.sqlite, 1, {2});
    addGoPosition(db.sqlite, 3, "");
    // JobCount 1 on the move into 1 marks a running job there; SQLite keys are stored as text,
    // hence the quoted '1'.
    ASSERT_EQ(db.sqlite.execute("UPDATE Moves SET JobCount = 1, MoveCount = 1 WHERE ToHashkey = '1';"), 0);
    JobLevelCache cache(*db.storage);
    cache.faultInChildren(1);
    serverStatements();

    // With interval 100000 the calls show that 0 and 199999 give no checkpoint and send nothing,
    // while 200000 does.
    EXPECT_FALSE(cache.checkpoint(0));
    EXPECT_FALSE(cache.checkpoint(199999));
    EXPECT_EQ(serverStatements(), 0u);
    EXPECT_TRUE(cache.checkpoint(200000));

    // Every edge reaches the server, the running job's JobCount included. The cache keeps only the
    // edge into 1 and 1's child edge, plus positions 0, 1 and 2; position 3 and its GoPositions
    // row are evicted.
    EXPECT_EQ(column(db.mysql, "SELECT ToHashkey FROM Moves ORDER BY ToHashkey;"),
        (std::vector<std::string> {"1", "2", "3"}));
    EXPECT_EQ(
        column(db.mysql, "SELECT JobCount FROM Moves WHERE ToHashkey = 1;"), std::vector<std::string> {"1"});
    EXPECT_EQ(column(db.sqlite, "SELECT ToHashkey FROM Moves ORDER BY ToHashkey;"),
        (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(column(db.sqlite, "SELECT Hashkey FROM Positions ORDER BY Hashkey;"),
        (std::vector<std::string> {"0", "1", "2"}));
    EXPECT_TRUE(column(db.sqlite, "SELECT Hashkey FROM GoPositions;").empty());
}

// An interval of 0 turns checkpoints off: a count of 100000 neither triggers one nor sends a
// statement. It needs its own fixture because the test's fixture was opened with 100000.
TEST_F(JobLevelCacheTest, NoIntervalMeansNoCheckpoint)
{
    JobLevelFixture other;
    if (!other.open(kCache, 0))
        GTEST_SKIP() << other.skipReason;
    JobLevelCache cache(*other.storage);
    EXPECT_FALSE(cache.checkpoint(100000));
    EXPECT_TRUE(other.recorder->statements.empty());
}

// With the server disconnected the flush fails. Checkpoint still reports true for 100000, yet the
// unwritten edge 0 -> 1 stays in the cache.
TEST_F(JobLevelCacheTest, FailedFlushEvictsNothing)
{
    addEdges(db.sqlite, 0, {1});
    JobLevelCache cache(*db.storage);
    db.mysql.disconnect();
    EXPECT_FALSE(cache.flush());
    EXPECT_TRUE(cache.checkpoint(100000));
    EXPECT_EQ(column(db.sqlite, "SELECT ToHashkey FROM Moves;"), std::vector<std::string> {"1"});
}

TEST_F(JobLevelCacheTest, FlushSendsLongUpsertsInPartsAndOverwritesServerRows)
{
    // The keys run from kBase to kBase + 2299, which is still below 2^64 - 1, so every key is a
    // valid unsigned value above the signed 64-bit range. The server already holds kBase with its
    // default WinValue, so kBase tests the overwrite.
    constexpr int kRows = 2300;
    constexpr std::uint64_t kBase = 18446744073709540000u;
    JobTableAccess server(db.mysql);
    server.insertPosition(kBase);
    std::string insert = "INSERT INTO Positions (Hashkey, WinValue) VALUES ";
    for (int i = 0; i < kRows; ++i)
        insert += std::string(i ? "," : "") + "('" + std::to_string(kBase + static_cast<std::uint64_t>(i))
            + "', 2)";
    ASSERT_EQ(db.sqlite.execute(insert + ";"), 0);
    // Both keys already exist from the batch, so only the edge and the GoPositions row are new.
    addEdges(db.sqlite, kBase, {kBase + 1});
    addGoPosition(db.sqlite, kBase + 1, kHostileText);

    serverStatements();
    EXPECT_TRUE(JobLevelCache(*db.storage).flush());
    std::vector<std::string> sent = db.recorder->statements;
    // Five statements: three Positions upserts, then one each for Moves and GoPositions. The first
    // is at least kFlushStatementSize long and the last is shorter, so a statement is sent once it
    // reaches that size and the remainder goes last.
    ASSERT_EQ(sent.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sent[i].starts_with("INSERT INTO Positions (Hashkey, WinValue, IsDoing, IsRunningJob, "
                                        "StopExpanding, ParentCount) VALUES ("));
        EXPECT_TRUE(
            sent[i].ends_with(") ON DUPLICATE KEY UPDATE Hashkey = VALUES(Hashkey), WinValue = "
                              "VALUES(WinValue), IsDoing = VALUES(IsDoing), IsRunningJob = "
                              "VALUES(IsRunningJob), StopExpanding = VALUES(StopExpanding), ParentCount = "
                              "VALUES(ParentCount)"));
    }
    EXPECT_GE(sent[0].size(), JobLevelCache::kFlushStatementSize);
    EXPECT_LT(sent[2].size(), JobLevelCache::kFlushStatementSize);
    EXPECT_TRUE(
        sent[3].starts_with("INSERT INTO Moves (MoveId, FromHashkey, ToHashkey, IsWhiteMove, MoveValue, "
                            "MoveCount, JobCount, WinRate, WinRateSquareSum, UcbScore) VALUES "));
    EXPECT_TRUE(sent[4].starts_with("INSERT INTO GoPositions ("));

    // column keeps only the first result column, so this checks the count of 2300 distinct keys;
    // the overwrite of kBase is checked through getWinValue below.
    EXPECT_EQ(column(db.mysql, "SELECT COUNT(DISTINCT Hashkey), MIN(WinValue) FROM Positions;"),
        std::vector<std::string> {std::to_string(kRows)});
    EXPECT_EQ(server.getWinValue(kBase), 2);
    // A key above 2^63 is found by its unquoted decimal form on MariaDB.
    EXPECT_EQ(
        column(db.mysql, "SELECT Hashkey FROM Positions WHERE Hashkey = " + std::to_string(kBase + 1) + ";"),
        std::vector<std::string> {std::to_string(kBase + 1)});
    EXPECT_EQ(column(db.mysql, "SELECT LoopList FROM GoPositions;"), std::vector<std::string> {kHostileText});
}

TEST_F(JobLevelCacheTest, EdgesMadeInTheCacheNeverTakeAServerMoveId)
{
    // The cache will see only 1's edges, yet its new edges must not reuse the MoveId of 5 -> 6,
    // which it never copied.
    addEdges(db.mysql, 1, {2, 3});
    addEdges(db.mysql, 5, {6});
    // A fresh cache for the filled server, as at the start of a run.
    ASSERT_EQ(db.storage->openCache(), 0);
    // With false as the first argument the server rows above survive, as the edge list after the
    // flush shows.
    JobLevelTables(*db.storage).initialiseTables(false, false);
    JobLevelCache cache(*db.storage);
    ASSERT_TRUE(cache.faultInChildren(1));
    addEdges(db.sqlite, 2, {7});
    addEdges(db.sqlite, 3, {8});
    ASSERT_TRUE(cache.flush());

    std::vector<std::string> edges
        = column(db.mysql, "SELECT CONCAT(FromHashkey, '>', ToHashkey) FROM Moves;");
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(edges, (std::vector<std::string> {"1>2", "1>3", "2>7", "3>8", "5>6"}));
    // Five edges, five distinct MoveIds.
    EXPECT_EQ(column(db.mysql, "SELECT COUNT(DISTINCT MoveId) FROM Moves;"), std::vector<std::string> {"5"});
}

TEST_F(JobLevelCacheTest, CheckpointKeepsTheRunsLineOfPlaySoWritesToTheRootStillLand)
{
    // The start 0, the line 0 -> 5 -> 6 with the run's root 6 and its child
    // 7; no job runs anywhere.
    addEdges(db.sqlite, 0, {5});
    // Cache-only tree with no JobCount set, so the keep list passed to checkpoint is the only
    // thing holding the line.
    addEdges(db.sqlite, 5, {6});
    addEdges(db.sqlite, 6, {7});
    JobLevelCache cache(*db.storage);
    // Marks the move into 6 as cached, seen as 6:1 below.
    cache.faultInChildren(6);
    EXPECT_TRUE(cache.checkpoint(100000, {0, 5, 6}));

    EXPECT_EQ(column(db.sqlite, "SELECT Hashkey FROM Positions ORDER BY Hashkey;"),
        (std::vector<std::string> {"0", "5", "6", "7"}));
    JobTableAccess cached(db.sqlite);
    ASSERT_TRUE(cached.setPositionField(6, "WinValue", 2));
    // One matched row, so the write landed on a cached position rather than on nothing.
    EXPECT_EQ(db.sqlite.affectedRows(), 1u);
    // The root's children stay, to be faulted in again before their own
    // children are read.
    EXPECT_EQ(column(db.sqlite, "SELECT ToHashkey || ':' || IsCached FROM Moves ORDER BY ToHashkey;"),
        (std::vector<std::string> {"5:0", "6:1", "7:0"}));
    EXPECT_TRUE(cache.flush());
    // The flush after the checkpoint still carries the root's new WinValue to the server.
    EXPECT_EQ(JobTableAccess(db.mysql).getWinValue(6), 2);
}

} // namespace
