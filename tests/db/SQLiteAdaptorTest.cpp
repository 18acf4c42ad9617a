/*
 * Tests SQLiteAdaptor, mostly on an in-memory database that SetUp fills with a two-row table t
 * keyed by text. The tests cover typed reads and NULLs, and unsigned keys stored as text. They
 * exercise the adaptor's own PREPARE_STATEMENT and CALL words for named statements with typed
 * parameters. Quoting, bound values and the cache of kept statements are checked, along with
 * nested transaction scopes seen from a second connection. The last tests cover journal settings
 * for files and memory, failed opens, and scripts.
 */
#include "db/SQLiteAdaptor.h"

#include "base/FileIo.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class SQLiteAdaptorTest : public testing::Test {
protected:
    // The rows are ('1', 10, 1.5, 'one') and ('2', 20, 2.5, NULL); later counts and sums depend on
    // them.
    void SetUp() override
    {
        ASSERT_EQ(db.connect(":memory:", "", "", "", 0), SQLITE_OK);
        ASSERT_EQ(db.execute("CREATE TABLE t (k TEXT PRIMARY KEY, n INT, x REAL, s TEXT);"), SQLITE_OK);
        ASSERT_EQ(db.execute("INSERT INTO t VALUES ('1', 10, 1.5, 'one'), ('2', 20, 2.5, NULL);"), SQLITE_OK);
    }

    // Unlike the MySQL fixture's helper, this frees the result, so no statement stays open between
    // calls.
    std::string single(const std::string& sql)
    {
        EXPECT_EQ(db.query(sql), SQLITE_OK);
        EXPECT_TRUE(db.fetchRow());
        std::string value = db.getString(0);
        db.freeResult();
        return value;
    }

    SQLiteAdaptor db;
};

TEST_F(SQLiteAdaptorTest, QueryWalksRowsAndReadsTypedColumns)
{
    ASSERT_EQ(db.query("SELECT k, n, x, s FROM t ORDER BY k;"), SQLITE_OK);
    EXPECT_EQ(db.getFieldCount(), 4);
    EXPECT_EQ(db.getFieldName(2), "x");
    ASSERT_TRUE(db.fetchRow());
    // k holds the text '1', which reads as the unsigned 1.
    EXPECT_EQ(db.getUInt64(0), 1u);
    EXPECT_EQ(db.getInt(1), 10);
    EXPECT_EQ(db.getInt64(1), 10);
    EXPECT_DOUBLE_EQ(db.getDouble(2), 1.5);
    // Three columns from column 1 give 10, 1.5 and one.
    EXPECT_EQ(db.getJoinedString(1, 3), "10_1.5_one");
    ASSERT_TRUE(db.fetchRow());
    EXPECT_TRUE(db.isNull(3));
    EXPECT_FALSE(db.isNull(1));
    EXPECT_EQ(db.getString(3), "");
    EXPECT_EQ(db.getInt(3), 0);
    EXPECT_EQ(db.getUInt64(3), 0u);
    // Two columns from column 2 are 2.5 and the NULL, which adds an empty part.
    EXPECT_EQ(db.getJoinedString(2, 2), "2.5_");
    EXPECT_EQ(db.getJoinedString(0, 0), "");
    EXPECT_FALSE(db.fetchRow());
    // After the last row, the step code is SQLITE_DONE.
    EXPECT_EQ(db.lastResultCode(), SQLITE_DONE);
    // Columns outside the row and reads without a statement are "" and 0.
    EXPECT_EQ(db.getString(9), "");
    db.freeResult();
    EXPECT_EQ(db.getFieldCount(), 0);
    // With no statement left, getters return zero.
    EXPECT_EQ(db.getInt(0), 0);
    EXPECT_FALSE(db.fetchRow());
}

TEST_F(SQLiteAdaptorTest, UnsignedKeysReadFromTextWithoutThrowing)
{
    // The largest unsigned 64-bit value parses exactly. 'abc' as a key and '-1' as s do not parse
    // as unsigned and read as 0 instead of throwing.
    ASSERT_EQ(
        db.execute("INSERT INTO t (k, s) VALUES ('18446744073709551615', 'x'), ('abc', '-1');"), SQLITE_OK);
    EXPECT_EQ(single("SELECT k FROM t WHERE s = 'x';"), "18446744073709551615");
    // Text order puts '18446744073709551615' before 'abc' because '1' sorts before 'a'.
    ASSERT_EQ(
        db.query("SELECT k, s FROM t WHERE k IN ('18446744073709551615', 'abc') ORDER BY k;"), SQLITE_OK);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getUInt64(0), 18446744073709551615u);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getUInt64(0), 0u);
    EXPECT_EQ(db.getUInt64(1), 0u);
}

TEST_F(SQLiteAdaptorTest, PreparedProcedureIsCalledWithTypedArguments)
{
    // The definition gives a name, the parameter types in order, then SQL using ?1 and ?2. typeof
    // shows the INT argument bound as an integer and the TEXT one as text.
    ASSERT_EQ(
        db.execute("PREPARE_STATEMENT FindRow INT TEXT SELECT k, typeof(?1), typeof(?2) FROM t WHERE n = ?1 "
                   "AND s = ?2;"),
        SQLITE_OK);
    // Parentheses with commas, spaces only, and a space before the parenthesis with a trailing
    // semicolon must all parse alike. The unquoted word one arrives as text.
    for (const char* call : {"CALL FindRow(10, one)", "CALL FindRow 10 one", "CALL FindRow (10,one);"}) {
        SCOPED_TRACE(call);
        ASSERT_EQ(db.query(call), SQLITE_OK);
        ASSERT_TRUE(db.fetchRow());
        EXPECT_EQ(db.getJoinedString(0, 3), "1_integer_text");
        EXPECT_FALSE(db.fetchRow());
    }
    // A procedure keeps working after its result was released mid-way.
    ASSERT_EQ(db.query("CALL FindRow(20, one)"), SQLITE_OK);
    // No row has n 20 and s one, so the first fetch finds nothing.
    EXPECT_FALSE(db.fetchRow());
}

TEST_F(SQLiteAdaptorTest, ExecutedCallCountsRowsAndDoneAsSuccess)
{
    ASSERT_EQ(db.execute("PREPARE_STATEMENT SetN INT TEXT UPDATE t SET n = ?1 WHERE k = ?2"), SQLITE_OK);
    ASSERT_EQ(db.execute("PREPARE_STATEMENT Count SELECT COUNT(1) FROM t"), SQLITE_OK);
    // An executed CALL of an UPDATE or of a SELECT counts as SQLITE_OK, even though stepping ends
    // on done or on a row, and lastResultCode agrees.
    EXPECT_EQ(db.execute("CALL SetN(77, 2);"), SQLITE_OK);
    EXPECT_EQ(db.execute("CALL Count()"), SQLITE_OK);
    EXPECT_EQ(db.lastResultCode(), SQLITE_OK);
    EXPECT_EQ(single("SELECT n FROM t WHERE k = '2';"), "77");
    // Redefining a name replaces the procedure.
    ASSERT_EQ(db.execute("PREPARE_STATEMENT SetN INT UPDATE t SET n = ?1"), SQLITE_OK);
    EXPECT_EQ(db.execute("CALL SetN 5"), SQLITE_OK);
    // The redefined SetN sets both rows to 5, which sum to 10.
    EXPECT_EQ(single("SELECT SUM(n) FROM t;"), "10");
}

TEST_F(SQLiteAdaptorTest, ProcedureWordsCountOnlyAsTheFirstWord)
{
    // The procedure words inside string literals are plain data. The LIKE count of 1 shows that
    // only row 3 holds CALL and that it was stored unchanged.
    EXPECT_EQ(db.execute("INSERT INTO t (k, s) VALUES ('3', 'CALL x(1)');"), SQLITE_OK);
    EXPECT_EQ(db.execute("INSERT INTO t (k, s) VALUES ('4', 'PREPARE_STATEMENT y SELECT 1');"), SQLITE_OK);
    EXPECT_EQ(single("SELECT s FROM t WHERE k = '3';"), "CALL x(1)");
    EXPECT_EQ(single("SELECT COUNT(1) FROM t WHERE s LIKE '%CALL%';"), "1");
}

TEST_F(SQLiteAdaptorTest, BadCallsAreErrors)
{
    ASSERT_EQ(db.execute("PREPARE_STATEMENT Two INT DOUBLE SELECT ?1 + ?2"), SQLITE_OK);
    struct Case {
        const char* sql;
        int code;
    };
    // An unknown name gives SQLITE_ERROR and too few arguments give SQLITE_RANGE. Text, trailing
    // letters, or 4294967296 (2^32, which does not fit an INT) as a number give SQLITE_MISMATCH. A
    // bare CALL, a definition without SQL and SQL that fails to prepare give SQLITE_ERROR. No case
    // leaves a result open.
    for (Case c : {Case {"CALL Missing(1, 2)", SQLITE_ERROR}, Case {"CALL Two(1)", SQLITE_RANGE},
             Case {"CALL Two(x, 2)", SQLITE_MISMATCH}, Case {"CALL Two(1, 2x)", SQLITE_MISMATCH},
             Case {"CALL Two(4294967296, 1)", SQLITE_MISMATCH}, Case {"CALL", SQLITE_ERROR},
             Case {"PREPARE_STATEMENT NoSql INT", SQLITE_ERROR},
             Case {"PREPARE_STATEMENT Broken SELEKT 1", SQLITE_ERROR}}) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db.execute(c.sql), c.code);
        EXPECT_EQ(db.getFieldCount(), 0);
    }
    EXPECT_EQ(db.query("CALL Missing(1)"), SQLITE_ERROR);
    // 2.5 is accepted as the DOUBLE, giving 1 + 2.5 = 3.5.
    EXPECT_EQ(db.query("CALL Two(1, 2.5)"), SQLITE_OK);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_DOUBLE_EQ(db.getDouble(0), 3.5);
}

TEST_F(SQLiteAdaptorTest, QuotedTextRoundTripsAndCannotEscapeItsLiteral)
{
    const std::string hostile = "it's'); DROP TABLE t; --";
    // The quoted hostile text is stored as one value, and the row count goes from 2 to only 3.
    ASSERT_EQ(db.execute("INSERT INTO t (k, s) VALUES ('5', " + db.quoteText(hostile) + ");"), SQLITE_OK);
    EXPECT_EQ(single("SELECT s FROM t WHERE k = '5';"), hostile);
    EXPECT_EQ(single("SELECT COUNT(1) FROM t;"), "3");
    // SQLite keys are quoted decimal text because k is a TEXT column.
    EXPECT_EQ(db.keyLiteral(18446744073709551615u), "'18446744073709551615'");
    // Inserting key '1' again fails with a code that isDuplicateKey accepts.
    EXPECT_TRUE(db.isDuplicateKey(db.execute("INSERT INTO t (k) VALUES ('1');")));
}

// A bound value finds and writes what its literal would: a key above 2^63
// is the decimal text the key columns hold, a number lands as the same real,
// and a text with quotes stays one value.
TEST_F(SQLiteAdaptorTest, BoundValuesActAsTheirLiteralsAndStayValues)
{
    const std::string hostile = "it's'); DROP TABLE t; --";
    // The six calls below (two bound executes, one execute, one single and two bound queries) must
    // add exactly six to statementsSent.
    const std::uint64_t sentBefore = db.statementsSent();
    // number is given decimal text, yet it lands as a real equal to the literal 0.734000, as the
    // result real1 shows.
    ASSERT_EQ(db.executeBound("INSERT INTO t (k, n, x, s) VALUES (?, ?, ?, ?);",
                  {SqlValue::key(18446744073709551615u), SqlValue::integer(-3), SqlValue::number("0.734000"),
                      SqlValue::text(hostile)}),
        SQLITE_OK);
    EXPECT_EQ(db.affectedRows(), 1u);
    ASSERT_EQ(db.execute("INSERT INTO t (k, x) VALUES ('3', 0.734000);"), SQLITE_OK);
    EXPECT_EQ(single("SELECT typeof(x) || (x = (SELECT x FROM t WHERE k = '3')) FROM t WHERE k = "
                     "'18446744073709551615';"),
        "real1");
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(db.queryBound("SELECT n, s FROM t WHERE k = ?;", {SqlValue::key(18446744073709551615u)}),
            SQLITE_OK);
        ASSERT_TRUE(db.fetchRow());
        EXPECT_EQ(db.getInt(0), -3);
        EXPECT_EQ(db.getString(1), hostile);
        EXPECT_FALSE(db.fetchRow());
        db.freeResult();
    }
    ASSERT_EQ(db.executeBound("UPDATE t SET n = ? WHERE k IN (?, ?);",
                  {SqlValue::integer(10), SqlValue::key(1), SqlValue::key(2)}),
        SQLITE_OK);
    EXPECT_EQ(db.affectedRows(), 2u);
    EXPECT_EQ(db.statementsSent() - sentBefore, 6u);

    // Too few values give SQLITE_RANGE, with no row and zero affected rows, and a missing table
    // gives SQLITE_ERROR. The final count shows that none of them wrote n = 1.
    EXPECT_EQ(db.queryBound("SELECT n FROM t WHERE k = ?;", std::span<const SqlValue>()), SQLITE_RANGE);
    EXPECT_FALSE(db.fetchRow());
    EXPECT_EQ(db.executeBound("UPDATE t SET n = ? WHERE k = ?;", {SqlValue::integer(1)}), SQLITE_RANGE);
    EXPECT_EQ(db.affectedRows(), 0u);
    EXPECT_EQ(db.executeBound("UPDATE nowhere SET n = ?;", {SqlValue::integer(1)}), SQLITE_ERROR);
    EXPECT_EQ(single("SELECT COUNT(*) FROM t WHERE n = 1;"), "0");
}

// Statements are kept prepared by their text; the tables may still be
// renamed and made anew under them, and many texts made for one occasion
// do not stop the kept ones from working.
TEST_F(SQLiteAdaptorTest, KeptStatementsFollowTheTablesAndNeverHoldThemOpen)
{
    const std::string select = "SELECT n FROM t WHERE k = ?;";
    ASSERT_EQ(db.queryBound(select, {SqlValue::key(1)}), SQLITE_OK);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getInt(0), 10);
    // t is renamed and made anew, so the kept SELECT must read the new table and find 99, not the
    // old 10.
    ASSERT_EQ(db.execute("ALTER TABLE t RENAME TO old;"), SQLITE_OK);
    ASSERT_EQ(db.execute("CREATE TABLE t (k TEXT PRIMARY KEY, n INT);"), SQLITE_OK);
    ASSERT_EQ(db.executeBound("INSERT INTO t VALUES (?, ?);", {SqlValue::key(1), SqlValue::integer(99)}),
        SQLITE_OK);
    ASSERT_EQ(db.queryBound(select, {SqlValue::key(1)}), SQLITE_OK);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getInt(0), 99);
    db.freeResult();
    EXPECT_EQ(db.execute("DROP TABLE old;"), SQLITE_OK);

    // Makes kMaxKeptStatements + 1 distinct texts, one more than the cache holds. After that, the
    // first kept text must still work.
    for (std::size_t i = 0; i <= SQLiteConnection::kMaxKeptStatements; ++i) {
        ASSERT_EQ(
            db.queryBound("SELECT n + " + std::to_string(i) + " FROM t WHERE k = ?;", {SqlValue::key(1)}),
            SQLITE_OK);
        ASSERT_TRUE(db.fetchRow());
        ASSERT_EQ(db.getInt(0), 99 + static_cast<int>(i));
    }
    ASSERT_EQ(db.queryBound(select, {SqlValue::key(1)}), SQLITE_OK);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getInt(0), 99);
    db.disconnect();
}

TEST_F(SQLiteAdaptorTest, LiteralsOfBoundValuesAreQuotedWhereTheyMustBe)
{
    // Texts are quoted with their quotes doubled. A number stays bare only when it looks numeric,
    // so '1; DROP TABLE t' is quoted, keys are quoted and integers stay bare. The ? inside '?' is
    // skipped. The sixth placeholder has no value left and stays as ?.
    const SqlValue values[] = {SqlValue::text("it's"), SqlValue::number("-0.5"),
        SqlValue::number("1; DROP TABLE t"), SqlValue::key(7), SqlValue::integer(-2)};
    EXPECT_EQ(db.withLiterals(
                  "UPDATE t SET s = ?, x = ?, n = ? WHERE k = ? AND s <> '?' AND n > ? AND x < ?;", values),
        "UPDATE t SET s = 'it''s', x = -0.5, n = '1; DROP TABLE t' WHERE k = '7' AND s <> '?' AND n > -2 AND "
        "x < ?;");
}

// Only the outermost pair begins and commits: another connection sees
// nothing of the transaction before its end, and everything after it.
TEST(SQLiteTransactionTest, NestedPairsCommitOnceAtTheOutermostEnd)
{
    const TempFolder temp;
    const std::string file = (temp.path() / "shared.s3db").string();
    SQLiteAdaptor writer;
    SQLiteAdaptor reader;
    ASSERT_EQ(writer.connect(file, "", "", "", 0), SQLITE_OK);
    ASSERT_EQ(reader.connect(file, "", "", "", 0), SQLITE_OK);
    ASSERT_EQ(writer.execute("CREATE TABLE a (n INT);"), SQLITE_OK);
    auto rowsSeen = [&] {
        EXPECT_EQ(reader.query("SELECT COUNT(*) FROM a;"), SQLITE_OK);
        EXPECT_TRUE(reader.fetchRow());
        const int rows = reader.getInt(0);
        reader.freeResult();
        return rows;
    };
    {
        // The inner scope on the same adaptor does not commit at its end, so the reader sees 0
        // rows until the outer scope ends.
        const TransactionScope outer(&writer);
        ASSERT_EQ(writer.executeBound("INSERT INTO a VALUES (?);", {SqlValue::integer(1)}), SQLITE_OK);
        {
            const TransactionScope inner(&writer);
            ASSERT_EQ(writer.execute("INSERT INTO a VALUES (2);"), SQLITE_OK);
        }
        EXPECT_EQ(rowsSeen(), 0);
    }
    EXPECT_EQ(rowsSeen(), 2);
    // A scope given nullptr must be harmless.
    const TransactionScope none(nullptr);

    // A transaction the adaptor did not begin is not its to commit.
    ASSERT_EQ(writer.execute("BEGIN;"), SQLITE_OK);
    // After a BEGIN sent as plain SQL, beginTransaction returns false and commitTransaction
    // commits nothing, so the reader sees 2 rows until the explicit COMMIT.
    EXPECT_FALSE(writer.beginTransaction());
    ASSERT_EQ(writer.execute("INSERT INTO a VALUES (3);"), SQLITE_OK);
    EXPECT_FALSE(writer.commitTransaction());
    EXPECT_EQ(rowsSeen(), 2);
    ASSERT_EQ(writer.execute("COMMIT;"), SQLITE_OK);
    EXPECT_EQ(rowsSeen(), 3);
}

TEST(SQLiteConnectTest, FilesGetACrashSafeJournalAndMemoryTheFastSettings)
{
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    struct Case {
        std::string file;
        std::string journal;
        std::string synchronous;
    };
    // A file gets WAL journaling with synchronous 1; memory gets journaling off with synchronous
    // 0.
    for (const Case& c : {Case {(folder / "a.s3db").string(), "wal", "1"}, Case {":memory:", "off", "0"}}) {
        SCOPED_TRACE(c.file);
        SQLiteAdaptor db;
        ASSERT_EQ(db.connect(c.file, c.file, c.file, c.file, 0), SQLITE_OK);
        EXPECT_TRUE(db.isConnected());
        ASSERT_EQ(db.query("PRAGMA journal_mode;"), SQLITE_OK);
        ASSERT_TRUE(db.fetchRow());
        EXPECT_EQ(db.getString(0), c.journal);
        ASSERT_EQ(db.query("PRAGMA synchronous;"), SQLITE_OK);
        ASSERT_TRUE(db.fetchRow());
        EXPECT_EQ(db.getString(0), c.synchronous);
    }
}

TEST(SQLiteConnectTest, FailedOpenReportsItsCodeAndLeavesNothingOpen)
{
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    // A 4096-byte file of x is not a database and gives SQLITE_NOTADB; a path in a missing folder
    // gives SQLITE_CANTOPEN.
    ASSERT_TRUE(writeFileAtomically(folder / "text.s3db", std::string(4096, 'x')));
    struct Case {
        std::filesystem::path file;
        int code;
    };
    for (const Case& c :
        {Case {folder / "missing" / "a.s3db", SQLITE_CANTOPEN}, Case {folder / "text.s3db", SQLITE_NOTADB}}) {
        SCOPED_TRACE(c.file);
        SQLiteAdaptor db;
        EXPECT_EQ(db.connect(c.file.string(), "", "", "", 0), c.code);
        EXPECT_FALSE(db.isConnected());
        EXPECT_EQ(db.lastResultCode(), c.code);
        // After a failed open, execute and query return the stored open code.
        EXPECT_EQ(db.execute("SELECT 1;"), c.code);
        EXPECT_EQ(db.query("SELECT 1;"), c.code);
        EXPECT_FALSE(db.fetchRow());
    }
}

TEST(SQLiteConnectTest, ReconnectingAndClosingFinishEveryStatement)
{
    SQLiteAdaptor db;
    ASSERT_EQ(db.connect(":memory:", "", "", "", 0), SQLITE_OK);
    ASSERT_EQ(db.execute("PREPARE_STATEMENT One SELECT 1"), SQLITE_OK);
    ASSERT_EQ(db.query("CALL One"), SQLITE_OK);
    ASSERT_TRUE(db.fetchRow());
    // Reconnecting while the CALL result is open must succeed, and defined procedures are gone on
    // the new database.
    ASSERT_EQ(db.connect(":memory:", "", "", "", 0), SQLITE_OK);
    EXPECT_EQ(db.query("CALL One"), SQLITE_ERROR);
    ASSERT_EQ(db.query("SELECT 2"), SQLITE_OK);
    // Disconnecting with a SELECT result still open leaves no fields.
    db.disconnect();
    EXPECT_FALSE(db.isConnected());
    EXPECT_EQ(db.getFieldCount(), 0);
}

TEST(SQLiteScriptTest, RunsUntilTheFirstFailingStatement)
{
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    // The script mixes block comments, # comments, CRLF line ends and the adaptor's procedure
    // words.
    ASSERT_TRUE(writeFileAtomically(folder / "good.sql",
        "/* schema */ CREATE TABLE a (n INT);\r\n"
        "INSERT INTO a VALUES (1); # first row\n"
        "PREPARE_STATEMENT AddRow INT INSERT INTO a VALUES (?1);\n"
        "CALL AddRow(2);\n"));
    ASSERT_TRUE(writeFileAtomically(folder / "bad.sql",
        "INSERT INTO a VALUES (3);\nINSERT INTO nowhere VALUES (1);\n"
        "INSERT INTO a VALUES (4);\n"));
    SQLiteAdaptor db;
    ASSERT_EQ(db.connect(":memory:", "", "", "", 0), SQLITE_OK);
    EXPECT_TRUE(db.runScript(folder / "good.sql"));
    // bad.sql inserts 3 and stops at the missing table, so 4 never lands. An absent file returns
    // false. The result is 1,2,3.
    EXPECT_FALSE(db.runScript(folder / "bad.sql"));
    EXPECT_FALSE(db.runScript(folder / "absent.sql"));
    ASSERT_EQ(db.query("SELECT group_concat(n, ',') FROM a;"), SQLITE_OK);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getString(0), "1,2,3");
}

} // namespace
