/*
 * Tests GoLoopTables on each backend from JobLevelFixture: SQLite in memory, an SQLite file,
 * MariaDB and a cache mode, and skips the backends that cannot open. Helpers insert positions with
 * their GoPositions rows and white edges through JobTableAccess, then read columns back as
 * numbers. The cases cover loop depth and loop list text, copying a position and redirecting its
 * edge when a loop deepens, copying edges with new MoveIds, and the queries for winning children,
 * first parents and piece counts.
 */
#include "db/GoLoopTables.h"

#include "JobLevelFixture.h"
#include "base/Numbers.h"
#include "db/JobTableAccess.h"
#include "db/SqlTemplate.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Keys at the top of the range, which SQLite's text columns and MariaDB's
// unsigned ones must both keep exactly.
constexpr std::uint64_t kParent = 18446744073709551615u;
// 2^63 and 2^63+1 lie just past the signed 64-bit range and differ only in the last digit; doubles
// near 2^63 are 2048 apart, so a backend that went through double would merge them.
constexpr std::uint64_t kChild = 9223372036854775808u;
constexpr std::uint64_t kCopy = 9223372036854775809u;
constexpr std::uint64_t kOther = 77;

class GoLoopTablesTest : public testing::TestWithParam<JobLevelBackend> {
protected:
    void SetUp() override
    {
        if (!db.open(GetParam()))
            GTEST_SKIP() << db.skipReason;
        tables = std::make_unique<GoLoopTables>(db.primary(), JobLevelFixture::uctFields());
    }

    // A position with its GoPositions row (base key, loop depth).
    void position(std::uint64_t key, std::uint64_t base, int depth = 0)
    {
        // The positions row is inserted first, then the GoPositions row with its three trailing
        // keys at 0 and its text columns empty; an ASSERT in a void helper ends only the helper.
        JobTableAccess(db.primary()).insertPosition(key);
        DatabaseAdaptor& a = db.primary();
        ASSERT_EQ(
            a.execute(fillStatement("INSERT INTO GoPositions VALUES(%s, %s, %d, '', %s, %s, %s, '', '', '');",
                {a.keyLiteral(key), a.keyLiteral(base), formatInt(depth), a.keyLiteral(0), a.keyLiteral(0),
                    a.keyLiteral(0)})),
            0);
    }
    void edge(std::uint64_t from, std::uint64_t to, int moveValue)
    {
        // Passing true here shows up later as IsWhiteMove 1.
        ASSERT_EQ(JobTableAccess(db.primary()).insertMove(from, to, true, moveValue), 0);
    }
    int execute(const std::string& sql) { return db.primary().execute(sql); }
    // The named columns of an edge, as numbers.
    std::vector<double> edgeNumbers(std::uint64_t from, std::uint64_t to)
    {
        std::vector<double> numbers;
        for (const auto& [name, text] :
            JobTableAccess(db.primary())
                .getEdgeFields(from, to,
                    "IsWhiteMove, MoveValue, MoveCount, JobCount, WinRate, WinRateSquareSum, "
                    "UcbScore"))
            numbers.push_back(leadingDouble(text));
        return numbers;
    }
    int field(std::uint64_t key, const char* column)
    {
        return JobTableAccess(db.primary()).getPositionField(key, column);
    }

    JobLevelFixture db;
    std::unique_ptr<GoLoopTables> tables;
};

TEST_P(GoLoopTablesTest, LoopDepthsAndLists)
{
    position(kChild, kChild);
    EXPECT_EQ(tables->loopDepth(kChild), 0);
    // A missing row reads as depth 0, and a missing loop list reads as empty text.
    EXPECT_EQ(tables->loopDepth(kOther), 0) << "no row";
    EXPECT_EQ(tables->setLoopDepth(kChild, 3), 0);
    EXPECT_EQ(tables->loopDepth(kChild), 3);
    EXPECT_EQ(tables->loopListText(kChild), "");
    // The list is stored as text exactly as given, including 2^64-1.
    EXPECT_EQ(tables->setLoopListText(kChild, "18446744073709551615;5;"), 0);
    EXPECT_EQ(tables->loopListText(kChild), "18446744073709551615;5;");
    EXPECT_EQ(tables->loopListText(kOther), "");
}

// The copy of a child for a deeper loop depth takes its value; the original
// is open again with one parent less, and the edge leads to the copy.
TEST_P(GoLoopTablesTest, DeepeningMovesTheValueToACopy)
{
    position(kParent, kParent);
    position(kChild, kChild);
    edge(kParent, kChild, 5);
    // The child is marked decided, with a win value and two parents, before deepening.
    execute(
        fillStatement("UPDATE %s SET WinValue = 2, StopExpanding = 1, ParentCount = 2 WHERE Hashkey = %s;",
            {db.primary().positionsTable(), db.primary().keyLiteral(kChild)}));
    // The copy takes the value first, then the original is reopened and the edge is moved; the
    // copy ends with one parent, and the original with one fewer than its two.
    ASSERT_EQ(tables->copyPosition(kCopy, kChild), 0);
    ASSERT_EQ(tables->reopenPosition(kChild), 0);
    ASSERT_EQ(tables->redirectMove(kParent, kChild, kCopy), 0);
    EXPECT_EQ(field(kCopy, "WinValue"), 2);
    EXPECT_EQ(field(kCopy, "StopExpanding"), 1);
    EXPECT_EQ(field(kCopy, "ParentCount"), 1);
    EXPECT_EQ(field(kChild, "WinValue"), 0);
    EXPECT_EQ(field(kChild, "StopExpanding"), 0);
    EXPECT_EQ(field(kChild, "ParentCount"), 1);
    EXPECT_FALSE(edgeNumbers(kParent, kCopy).empty());
    EXPECT_TRUE(edgeNumbers(kParent, kChild).empty());
    // Copying onto an existing row fails and changes nothing.
    EXPECT_NE(tables->copyPosition(kCopy, kChild), 0);
    EXPECT_EQ(field(kCopy, "WinValue"), 2);

    EXPECT_TRUE(tables->positionExists(kCopy));
    EXPECT_FALSE(tables->positionExists(kOther));
    // A new position starts with ParentCount 1.
    EXPECT_EQ(tables->insertPosition(kOther), 0);
    EXPECT_EQ(field(kOther, "ParentCount"), 1);
    // The undecided copy keeps StopExpanding 1 from kCopy but has WinValue 0.
    EXPECT_EQ(tables->copyPositionUndecided(kOther + 1, kCopy), 0);
    EXPECT_EQ(field(kOther + 1, "WinValue"), 0);
    EXPECT_EQ(field(kOther + 1, "StopExpanding"), 1);
    EXPECT_EQ(tables->decrementParentCount(kOther + 1), 0);
    EXPECT_EQ(field(kOther + 1, "ParentCount"), 0);
    EXPECT_EQ(tables->setWinValue(kOther + 1, 2), 0);
    EXPECT_EQ(field(kOther + 1, "WinValue"), 2);
}

// Copies of edges keep every column where it belongs, whatever the order of
// the columns in the table, and get MoveIds of their own.
TEST_P(GoLoopTablesTest, EdgeCopiesNameTheirColumns)
{
    position(kParent, kParent);
    position(kChild, kChild);
    position(kCopy, kChild, 2);
    position(kOther, kOther);
    edge(kParent, kChild, 300);
    edge(kChild, kOther, 41);
    edge(kChild, kParent, 42); // back up the loop: not copied
    // Every edge gets the same statistics, so the copied columns can be recognized.
    execute(
        fillStatement("UPDATE %s SET MoveCount = 9, JobCount = 2, WinRate = 0.25, WinRateSquareSum = 0.5, "
                      "UcbScore = 1.75;",
            {db.primary().movesTable()}));

    // The new edge kOther->kCopy takes MoveValue 300 and the rate columns from kParent->kChild,
    // while MoveCount reads 7 instead of 9 and JobCount 0 instead of 2.
    ASSERT_EQ(tables->copyMove(kParent, kChild, kOther, kCopy), 0);
    EXPECT_EQ(edgeNumbers(kOther, kCopy), (std::vector<double> {1, 300, 7, 0, 0.25, 0.5, 1.75}));
    // kChild's outgoing edges are copied to kCopy, except the one leading to the third argument.
    ASSERT_EQ(tables->copyMovesOut(kChild, kCopy, kParent), 0);
    EXPECT_EQ(edgeNumbers(kCopy, kOther), (std::vector<double> {1, 41, 7, 0, 0.25, 0.5, 1.75}));
    EXPECT_TRUE(edgeNumbers(kCopy, kParent).empty());

    DatabaseAdaptor& a = db.primary();
    // Three edges inserted and two copied make five rows, and five distinct MoveIds show that each
    // copy got an id of its own.
    ASSERT_EQ(a.query("SELECT COUNT(DISTINCT MoveId), COUNT(1) FROM " + a.movesTable() + ";"), 0);
    ASSERT_TRUE(a.fetchRow());
    EXPECT_EQ(a.getInt(0), 5);
    EXPECT_EQ(a.getInt(1), 5);
    a.freeResult();

    // The redirected edge reports the same numbers as the copies.
    ASSERT_EQ(tables->redirectMoveWithoutJobs(kParent, kChild, kCopy), 0);
    EXPECT_EQ(edgeNumbers(kParent, kCopy), (std::vector<double> {1, 300, 7, 0, 0.25, 0.5, 1.75}));
}

TEST_P(GoLoopTablesTest, WinningChildrenParentsAndRecords)
{
    position(kParent, kParent);
    for (std::uint64_t child : {kChild, kCopy, kOther}) {
        position(child, child);
        // Move values come from key % 100.
        edge(kParent, child, static_cast<int>(child % 100));
    }
    JobTableAccess rows(db.primary());
    rows.setPositionField(kChild, "WinValue", 2);
    rows.setPositionField(kCopy, "WinValue", 2);
    rows.setPositionField(kOther, "WinValue", 1);
    execute(fillStatement(
        "UPDATE GoPositions SET GHIInfoForWinChildrenInJob = '{a;(0,1,1);7}' WHERE Hashkey = %s;",
        {db.primary().keyLiteral(kCopy)}));
    // Children with WinValue 2 are returned, so kOther with 1 is left out; the order is not fixed,
    // so the result is sorted.
    std::vector<std::uint64_t> winning = tables->whiteWinningChildren(kParent);
    std::sort(winning.begin(), winning.end());
    EXPECT_EQ(winning, (std::vector<std::uint64_t> {kChild, kCopy}));
    // With true, only kCopy remains, the one child that has a GHIInfoForWinChildrenInJob text.
    EXPECT_EQ(tables->whiteWinningChildren(kParent, true), std::vector<std::uint64_t> {kCopy});
    EXPECT_EQ(tables->graphHistoryText(kCopy), "{a;(0,1,1);7}");
    EXPECT_EQ(tables->graphHistoryText(kOther + 5), "");

    EXPECT_EQ(tables->firstParent(kCopy), kParent);
    // A position with no incoming edge has no first parent.
    EXPECT_EQ(tables->firstParent(kParent), std::nullopt);

    EXPECT_EQ(tables->setPieceCounts(kParent, "(0,9,9)", "(1,3,5)(2,4,4)"), 0);
    // The second text passed to setPieceCounts is what diffAndRangePieceCounts returns, and a
    // missing row gives empty text.
    EXPECT_EQ(tables->diffAndRangePieceCounts(kParent), "(1,3,5)(2,4,4)");
    EXPECT_EQ(tables->diffAndRangePieceCounts(kOther + 5), "");
}

// Every test runs once per backend, and the test names carry the backend's name.
INSTANTIATE_TEST_SUITE_P(Backends, GoLoopTablesTest,
    testing::Values(JobLevelBackend {"SQLiteMemory", StorageMode::SQLite, true},
        JobLevelBackend {"SQLiteFile", StorageMode::SQLite, false},
        JobLevelBackend {"MariaDB", StorageMode::MySql, true},
        JobLevelBackend {"Cache", StorageMode::SQLiteCache, true}),
    [](const testing::TestParamInfo<JobLevelBackend>& info) { return std::string(info.param.name); });

} // namespace
