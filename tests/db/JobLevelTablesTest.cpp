/*
 * Runs the same table and statement checks against four backends: SQLite in memory, SQLite on
 * disk, MariaDB alone, and MariaDB behind the SQLite cache. Each test writes through
 * JobTableAccess or raw SQL on the fixture's primary adaptor and reads back through BfsStatements.
 * Together they cover keys near 2^64, the statements that walk the tree, refusal of outside names,
 * renaming and recreating tables, and row counts. Backends that need MariaDB skip when there is no
 * test server.
 */
#include "db/JobLevelTables.h"

#include "JobLevelFixture.h"
#include "base/Numbers.h"
#include "db/BfsStatements.h"
#include "db/JobTableAccess.h"

#include <gtest/gtest.h>

namespace {

// 2^64 - 1 and 2^63 lie above the signed 64-bit range, and a double cannot tell them from their
// neighbours kTop - 1 and kHigh + 1.
constexpr std::uint64_t kTop = 18446744073709551615u;
constexpr std::uint64_t kHigh = 9223372036854775808u;

using Fields = std::vector<std::pair<std::string, std::string>>;
using Numbers = std::vector<std::pair<std::string, double>>;

// The engines write doubles differently ("0" and "0.0").
Numbers numeric(const Fields& fields)
{
    Numbers numbers;
    for (const auto& [name, text] : fields)
        numbers.emplace_back(name, leadingDouble(text));
    return numbers;
}

class JobLevelTablesTest : public testing::TestWithParam<JobLevelBackend> {
protected:
    void SetUp() override
    {
        if (!db.open(GetParam()))
            GTEST_SKIP() << db.skipReason;
    }

    // parent -> each child with (isWhite, moveValue).
    void addEdges(std::uint64_t parent, std::initializer_list<std::uint64_t> children)
    {
        // Move values count up from 0 on each call, so the first child's move is Black with 0, the
        // second White with 1 and the third Black with 2.
        JobTableAccess rows(db.primary());
        rows.insertPosition(parent);
        int moveValue = 0;
        for (std::uint64_t child : children) {
            rows.insertPosition(child);
            ASSERT_EQ(rows.insertMove(parent, child, moveValue % 2 == 1, moveValue), 0);
            ++moveValue;
        }
    }

    // Raw SQL on the primary adaptor; returns the adaptor's code, 0 on success.
    int execute(const std::string& sql) { return db.primary().execute(sql); }

    JobLevelFixture db;
};

TEST_P(JobLevelTablesTest, PositionsAndEdgesRoundTrip)
{
    JobTableAccess rows(db.primary());
    EXPECT_TRUE(rows.insertPosition(7));
    // A second insert of an existing key reports false.
    EXPECT_FALSE(rows.insertPosition(7));
    EXPECT_TRUE(rows.insertPosition(8));
    EXPECT_EQ(rows.insertMove(7, 8, true, 1057), 0);
    // A duplicate edge returns a code that isDuplicateKey recognises, and the host gets no
    // message.
    EXPECT_TRUE(db.primary().isDuplicateKey(rows.insertMove(7, 8, false, 3)));
    EXPECT_TRUE(db.host.messages.empty()) << "duplicates are silent";

    EXPECT_EQ(rows.getWinValue(8), 0);
    // A missing position reads as 0.
    EXPECT_EQ(rows.getPositionField(99, "WinValue"), 0);
    EXPECT_TRUE(rows.setPositionField(8, "WinValue", 2));
    EXPECT_TRUE(rows.setIsRunningJob(8, 1));
    EXPECT_TRUE(rows.setStopExpanding(8, 1));
    EXPECT_EQ(rows.getWinValue(8), 2);
    EXPECT_TRUE(rows.getIsRunningJob(8));
    EXPECT_FALSE(rows.getIsDoing(8));
    EXPECT_EQ(rows.getPositionField(8, "StopExpanding"), 1);

    // Edge fields can name columns of the child position too: WinValue 2 is the value set on
    // position 8.
    EXPECT_EQ(numeric(rows.getEdgeFields(7, 8, "IsWhiteMove, MoveValue, WinValue, UcbScore")),
        (Numbers {{"IsWhiteMove", 1}, {"MoveValue", 1057}, {"WinValue", 2}, {"UcbScore", 0}}));
    // An empty column list returns every column, more than 12 of them.
    Fields all = rows.getEdgeFields(7, 8, "");
    EXPECT_GT(all.size(), 12u);
    EXPECT_TRUE(rows.getEdgeFields(8, 7, "MoveValue").empty());
}

TEST_P(JobLevelTablesTest, KeysThatDifferOnlyInLowBitsStayDistinct)
{
    // Neighbouring keys above 2^63, plus 0; any lossy key conversion would merge neighbours or
    // misplace 0.
    addEdges(kTop, {kTop - 1, kHigh, kHigh + 1, 0});
    JobTableAccess rows(db.primary());
    BfsStatements statements(db.primary());
    int winValue = 0;
    for (std::uint64_t key : {kTop - 1, kHigh, kHigh + 1})
        rows.setPositionField(key, "ParentCount", ++winValue + 10);
    EXPECT_EQ(statements.parentCount(kTop - 1), 11);
    EXPECT_EQ(statements.parentCount(kHigh), 12);
    EXPECT_EQ(statements.parentCount(kHigh + 1), 13);
    EXPECT_EQ(statements.parentsOf(kHigh + 1), std::vector<std::uint64_t> {kTop});
    EXPECT_TRUE(statements.edgeExists(kTop, kHigh));
    EXPECT_FALSE(statements.edgeExists(kTop - 1, kHigh));
    std::vector<std::uint64_t> children;
    for (const auto& child : statements.childrenForEditor(kTop))
        children.push_back(child.key);
    // Children come back in the order of their moves, with 0 last.
    EXPECT_EQ(children, (std::vector<std::uint64_t> {kTop - 1, kHigh, kHigh + 1, 0}));
}

TEST_P(JobLevelTablesTest, StatementsFollowTheStoredTree)
{
    // 1 -> 2, 3, 4; 2 -> 5; 3 -> 5.
    addEdges(1, {2, 3, 4});
    addEdges(2, {5});
    addEdges(3, {5});
    BfsStatements statements(db.primary());
    // The moves into 3 and 4 get equal UcbScore 0.5, MoveCount 2 and JobCount 1.
    ASSERT_EQ(execute("UPDATE " + db.primary().movesTable()
                  + " SET UcbScore = 0.5, MoveCount = 2, JobCount = 1 WHERE ToHashkey IN ("
                  + db.primary().keyLiteral(3) + "," + db.primary().keyLiteral(4) + ");"),
        0);

    auto best = statements.selectBestChild(1, "UcbScore DESC");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->key, 3u) << "equal scores fall back to the order of creation";
    EXPECT_EQ(best->moveValue, 1);
    EXPECT_EQ(best->moveCount, 2);
    EXPECT_EQ(statements.setIsDoing(3, 1), 0);
    // Once 3 is marked IsDoing it is passed over and 4 is chosen.
    EXPECT_EQ(statements.selectBestChild(1, "UcbScore DESC")->key, 4u);
    EXPECT_EQ(statements.busyFlags(3)->first, 1);
    EXPECT_FALSE(statements.busyFlags(99));
    // Of 2, 3 and 4 only 3 is busy, so two are selectable; none is solved, so three are unsolved.
    EXPECT_EQ(statements.countSelectableChildren(1), 2);
    EXPECT_EQ(statements.countUnsolvedChildren(1), 3);
    EXPECT_EQ(statements.countChildren(1), 3);
    EXPECT_EQ(statements.countChildren(5), 0);

    JobTableAccess rows(db.primary());
    rows.setPositionField(2, "WinValue", 2);
    rows.setPositionField(4, "WinValue", 1);
    // Children 3 (value 0) and 4 (value 1) differ from 2.
    EXPECT_EQ(statements.countChildrenValuedOtherThan(1, 2), 2);
    // Move values 0, 1, 2: moves into 2 and 4 are Black's, into 3 White's;
    // 2 is lost for Black (WinValue 2).
    EXPECT_EQ(statements.countChildrenNotLostForMover(1), 2);

    EXPECT_EQ(statements.moveFromParent(4, 1)->moveValue, 2);
    // 4 has no move from 2.
    EXPECT_FALSE(statements.moveFromParent(4, 2));
    std::vector<std::uint64_t> parents = statements.parentsOf(5);
    // Sorted because parentsOf gives no order.
    std::sort(parents.begin(), parents.end());
    EXPECT_EQ(parents, (std::vector<std::uint64_t> {2, 3}));
    // Parent 2 has WinValue 2, parent 3 has 0: the lower value comes first.
    EXPECT_EQ(statements.bestOtherParent(5, {})->parent, 3u);
    // The second argument excludes parents: without 3 the answer is 2, and without both there is
    // none.
    EXPECT_EQ(statements.bestOtherParent(5, {3})->parent, 2u);
    EXPECT_FALSE(statements.bestOtherParent(5, {2, 3}));
    EXPECT_EQ(statements.stopAndRunningFlags(5)->first, 0);

    // Takes one off the edge's MoveCount and JobCount: 2 and 1 become 1 and 0.
    EXPECT_EQ(statements.withdrawVisit(1, 4), 0);
    EXPECT_EQ(rows.getEdgeFields(1, 4, "MoveCount, JobCount"),
        (std::vector<std::pair<std::string, std::string>> {{"MoveCount", "1"}, {"JobCount", "0"}}));
    rows.setIsRunningJob(5, 1);
    // Resets IsDoing on 3 and IsRunningJob on 5, and also takes the open job visit off edge 1 ->
    // 3, whose counts go from 2 and 1 to 1 and 0.
    EXPECT_TRUE(statements.clearBusyFlags());
    EXPECT_EQ(statements.busyFlags(3)->first, 0);
    EXPECT_EQ(statements.busyFlags(5)->second, 0);
    EXPECT_EQ(rows.getEdgeFields(1, 3, "MoveCount, JobCount"),
        (std::vector<std::pair<std::string, std::string>> {{"MoveCount", "1"}, {"JobCount", "0"}}));
    EXPECT_TRUE(db.host.messages.empty());
}

// Field names, column lists, sort clauses and table names that carry SQL are refused before
// anything is sent: the recorder wrapping the primary sees no statement, and the table names stay
// as they were.
TEST_P(JobLevelTablesTest, NamesFromOutsideNeverReachAStatement)
{
    addEdges(1, {2});
    RecordingAdaptor recorder(db.primary());
    JobTableAccess rows(recorder);
    BfsStatements statements(recorder);
    const std::string hostile = "WinValue = 1; DROP TABLE Moves; --";
    EXPECT_FALSE(rows.setPositionField(2, hostile, 1));
    EXPECT_EQ(rows.getPositionField(2, hostile), 0);
    EXPECT_TRUE(rows.getEdgeFields(1, 2, "MoveValue FROM Moves; DROP TABLE Moves").empty());
    EXPECT_FALSE(statements.selectBestChild(1, "UcbScore DESC; DROP TABLE Moves"));
    EXPECT_TRUE(recorder.statements.empty());
    EXPECT_FALSE(db.storage->setTableNames("Moves; DROP TABLE Positions", "Positions"));
    // A backtick in a name is refused too.
    EXPECT_FALSE(JobLevelTables(*db.storage).renameTables("A`B", "C"));
    EXPECT_EQ(db.primary().movesTable(), "Moves");
}

TEST_P(JobLevelTablesTest, KeysAreWrittenInTheFormOfTheTablesEngine)
{
    RecordingAdaptor recorder(db.primary());
    JobTableAccess(recorder).getWinValue(kTop);
    // Unquoted decimal on MariaDB, quoted text on both SQLite modes and the cache, so the cache
    // backend's primary writes the SQLite form; getWinValue sends exactly one statement.
    const std::string key
        = GetParam().mode == StorageMode::MySql ? "18446744073709551615" : "'18446744073709551615'";
    ASSERT_EQ(recorder.statements.size(), 1u);
    EXPECT_EQ(recorder.statements[0], "SELECT WinValue FROM Positions WHERE Hashkey = " + key + ";");
}

TEST_P(JobLevelTablesTest, MoveIdIsNumberedWhenInsertedAsZero)
{
    // Two raw inserts with MoveId 0, then one through insertMove; ordered by ToHashkey 2, 3, 4,
    // each must get a positive id above the one before.
    const std::string insert
        = "INSERT INTO Moves (MoveId, FromHashkey, ToHashkey, IsWhiteMove, MoveValue) VALUES (0, ";
    ASSERT_EQ(
        execute(insert + db.primary().keyLiteral(1) + ", " + db.primary().keyLiteral(2) + ", 0, 0);"), 0);
    ASSERT_EQ(
        execute(insert + db.primary().keyLiteral(1) + ", " + db.primary().keyLiteral(3) + ", 0, 0);"), 0);
    JobTableAccess rows(db.primary());
    ASSERT_EQ(rows.insertMove(1, 4, false, 0), 0);
    ASSERT_EQ(db.primary().query("SELECT MoveId FROM Moves ORDER BY ToHashkey;"), 0);
    std::vector<int> ids;
    while (db.primary().fetchRow())
        ids.push_back(db.primary().getInt(0));
    db.primary().freeResult();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_GT(ids[0], 0);
    EXPECT_GT(ids[1], ids[0]);
    EXPECT_GT(ids[2], ids[1]);
}

TEST_P(JobLevelTablesTest, GoPositionsAndAlgorithmFieldsAreCreated)
{
    addEdges(1, {2});
    const DatabaseAdaptor& primary = db.primary();
    ASSERT_EQ(execute("INSERT INTO GoPositions VALUES(" + primary.keyLiteral(2) + ", " + primary.keyLiteral(1)
                  + ", 0, '', " + primary.keyLiteral(1125899906842623) + ", 0, "
                  + primary.keyLiteral(1125899906842623) + ", '', '', '');"),
        0);
    // A second row with 2 in the first column is refused as a duplicate.
    EXPECT_TRUE(db.primary().isDuplicateKey(execute("INSERT INTO GoPositions VALUES(" + primary.keyLiteral(2)
        + ", " + primary.keyLiteral(1) + ", 0, '', 1, 0, 1, '', '', '');")));
    // edgeStatisticsColumns lists six fixed edge and position columns and then the fixture's three
    // algorithm fields in their order, all 0 on a new edge.
    EXPECT_EQ(numeric(JobTableAccess(db.primary())
                          .getEdgeFields(1, 2, BfsStatements::edgeStatisticsColumns(db.storage->fields()))),
        (Numbers {{"MoveCount", 0}, {"JobCount", 0}, {"WinValue", 0}, {"IsDoing", 0}, {"IsRunningJob", 0},
            {"StopExpanding", 0}, {"WinRate", 0}, {"WinRateSquareSum", 0}, {"UcbScore", 0}}));
}

TEST_P(JobLevelTablesTest, RenamingKeepsTheProbeTablesAndInitialisingMakesFreshOnes)
{
    addEdges(1, {2, 3});
    JobLevelTables tables(*db.storage);
    // The probe's preparation; the SQLite-only mode leaves MySQL alone.
    EXPECT_TRUE(tables.renameTables("ProbeMoves", "ProbePositions"));
    if (GetParam().mode == StorageMode::SQLite) {
        EXPECT_TRUE(db.recorder->statements.empty());
    }
    // Renaming moves the rows away but leaves Moves and Positions as the names in use.
    EXPECT_EQ(db.primary().movesTable(), "Moves");
    // Fresh empty tables under the current names: 1 has no children until the names switch to the
    // probe tables, which still hold its two.
    tables.initialiseTables(true, false);
    EXPECT_EQ(BfsStatements(db.primary()).countChildren(1), 0);
    ASSERT_TRUE(db.storage->setTableNames("ProbeMoves", "ProbePositions"));
    EXPECT_EQ(BfsStatements(db.primary()).countChildren(1), 2);

    ASSERT_TRUE(db.storage->setTableNames("Moves", "Positions"));
    // The fresh tables move to the single-thread names and get their indexes; after the switch the
    // Positions key still refuses a duplicate.
    tables.renameTables("SingleThreadMoves", "SingleThreadPositions");
    EXPECT_TRUE(tables.createSingleThreadIndexes());
    ASSERT_TRUE(db.storage->setTableNames("SingleThreadMoves", "SingleThreadPositions"));
    JobTableAccess rows(db.primary());
    EXPECT_TRUE(rows.insertPosition(4));
    EXPECT_FALSE(rows.insertPosition(4));
}

TEST_P(JobLevelTablesTest, FreshTablesAfterARenameTakeGoPositionsRows)
{
    JobLevelTables tables(*db.storage);
    addEdges(1, {2});
    ASSERT_TRUE(tables.renameTables("ProbeMoves", "ProbePositions"));
    // The server tables are recreated as well unless the mode is SQLite only.
    tables.initialiseTables(GetParam().mode != StorageMode::SQLite, false);
    // A position of the fresh tables, then its GoPositions row: no foreign
    // key may point at the renamed table.
    JobTableAccess rows(db.primary());
    ASSERT_TRUE(rows.insertPosition(9));
    const DatabaseAdaptor& primary = db.primary();
    EXPECT_EQ(execute("INSERT INTO GoPositions VALUES(" + primary.keyLiteral(9) + ", " + primary.keyLiteral(9)
                  + ", 0, '', 1, 0, 1, '', '', '');"),
        0);
    EXPECT_TRUE(db.host.messages.empty());
}

TEST_P(JobLevelTablesTest, EnsuringTablesKeepsRowsAndMakesWhatIsMissing)
{
    addEdges(1, {2});
    JobLevelTables tables(*db.storage);
    // On tables that already exist, the edge 1 -> 2 is kept.
    EXPECT_TRUE(tables.ensureTables());
    EXPECT_EQ(BfsStatements(db.primary()).countChildren(1), 1);
    // Drops the tables on the primary and, through the recorder, on the server, GoPositions before
    // the tables it may refer to. Return codes are ignored because the server adaptor is never
    // connected in the SQLite-only modes, and IF EXISTS covers a repeated drop.
    for (DatabaseAdaptor* adaptor : {&db.primary(), static_cast<DatabaseAdaptor*>(db.recorder.get())}) {
        for (const char* table : {"GoPositions", "Moves", "Positions"})
            adaptor->execute(std::string("DROP TABLE IF EXISTS ") + table + ";");
    }
    // The drops may leave messages; clearing them lets the last check see only what ensureTables
    // reports.
    db.host.messages.clear();
    EXPECT_TRUE(tables.ensureTables());
    // The recreated tables are empty, and a position can be inserted again.
    EXPECT_EQ(BfsStatements(db.primary()).countChildren(1), 0);
    EXPECT_TRUE(JobTableAccess(db.primary()).insertPosition(1));
    EXPECT_TRUE(db.host.messages.empty());
}

TEST_P(JobLevelTablesTest, AnUpdateReportsTheRowsItMatched)
{
    addEdges(1, {2, 3});
    DatabaseAdaptor& primary = db.primary();
    ASSERT_EQ(execute("UPDATE Positions SET WinValue = 0 WHERE Hashkey = " + primary.keyLiteral(2) + ";"), 0);
    EXPECT_EQ(primary.affectedRows(), 1u) << "a row whose value stays as it was still counts";
    ASSERT_EQ(execute("UPDATE Moves SET JobCount = 1 WHERE FromHashkey = " + primary.keyLiteral(1) + ";"), 0);
    // Both edges from 1 match.
    EXPECT_EQ(primary.affectedRows(), 2u);
    ASSERT_EQ(
        execute("UPDATE Positions SET WinValue = 1 WHERE Hashkey = " + primary.keyLiteral(kTop) + ";"), 0);
    // No row has key kTop, so none is counted.
    EXPECT_EQ(primary.affectedRows(), 0u);
    // statementsSent goes up by one for the single SELECT that getWinValue sends.
    const std::uint64_t before = primary.statementsSent();
    JobTableAccess(primary).getWinValue(2);
    EXPECT_EQ(primary.statementsSent(), before + 1);
}

TEST_P(JobLevelTablesTest, ChildCountsAndStatisticsComeFromTheCurrentTables)
{
    addEdges(1, {2, 3, 4});
    JobTableAccess rows(db.primary());
    rows.setPositionField(3, "WinValue", 2);
    rows.setPositionField(4, "IsDoing", 1);
    BfsStatements statements(db.primary());
    std::optional<BfsStatements::ChildCounts> counts = statements.childCounts(1);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->children, 3);
    // Of children 2, 3 and 4, 3 is solved (WinValue 2) and 4 is busy, leaving only 2 selectable,
    // with 2 and 4 unsolved.
    EXPECT_EQ(counts->selectable, 1);
    EXPECT_EQ(counts->unsolved, 2);
    auto table = statements.childStatistics(1, "ToHashkey, WinValue");
    ASSERT_EQ(table.size(), 3u);
    // Row 1 is child 3, since rows follow move order.
    EXPECT_EQ(table[1], (Fields {{"ToHashkey", "3"}, {"WinValue", "2"}}));
    EXPECT_EQ(statements.childrenForEditor(1).size(), 3u);
    ASSERT_TRUE(db.storage->setTableNames("ProbeMoves", "ProbePositions"));
    // The same BfsStatements object now reads under the new names, so the names are looked up on
    // each call.
    EXPECT_TRUE(statements.childrenForEditor(1).empty()) << "no rows under the other names";
}

// Each instance takes the backend's name as the suffix of its test names.
INSTANTIATE_TEST_SUITE_P(Backends, JobLevelTablesTest,
    testing::Values(JobLevelBackend {"SQLiteMemory", StorageMode::SQLite, true},
        JobLevelBackend {"SQLiteFile", StorageMode::SQLite, false},
        JobLevelBackend {"MariaDB", StorageMode::MySql, true},
        JobLevelBackend {"Cache", StorageMode::SQLiteCache, true}),
    [](const testing::TestParamInfo<JobLevelBackend>& info) { return std::string(info.param.name); });

} // namespace
