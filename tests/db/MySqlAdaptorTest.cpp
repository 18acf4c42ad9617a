/*
 * Tests MySqlAdaptor against a live MySQL server described by the environment, which SetUp checks
 * with SKIP_WITHOUT_MYSQL. The fixture makes a scratch database and connects its adaptor db to it.
 * Every adaptor under test reports through a FakeDatabaseHost whose recorded messages, questions
 * and keep-alive callback the tests inspect. The tests cover connecting and its keep-alive,
 * refusing bad ports and names before any attempt, keeping the password out of every text,
 * replacing and losing sessions, and which statement errors reach the user. They also cover typed
 * column reads, draining result sets, quoting, and a script that changes its delimiter.
 */
#include "db/MySqlAdaptor.h"

#include "FakeDatabaseHost.h"
#include "TestMySql.h"
#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Attaches itself to the debug console for as long as it lives and appends every written text to
// written, so a test can search what the adaptor logged; saved text is dropped.
struct ConsoleCapture : DebugOutput {
    ConsoleCapture() { debugConsole().attachOutput(this); }
    ~ConsoleCapture() override { debugConsole().detachOutput(); }
    void write(const std::string& text) override { written += text; }
    void saveText(const std::string&) override { }
    std::string written;
};

class MySqlAdaptorTest : public testing::Test {
protected:
    // The server must be known before the scratch database is made. Messages from the fixture's
    // own connect are cleared, so each test counts only the dialogs it causes.
    void SetUp() override
    {
        server = TestMySqlServer::fromEnvironment();
        SKIP_WITHOUT_MYSQL(server);
        scratch = std::make_unique<ScratchDatabase>(*server);
        ASSERT_EQ(scratch->connect(db), 0);
        host.messages.clear();
    }

    // Uses the server's host and credentials with a database and port chosen by the caller, so
    // tests can vary just those two.
    int connectTo(MySqlAdaptor& adaptor, const std::string& database, int port)
    {
        return adaptor.connect(server->host, server->user, server->password, database, port);
    }

    // Returns column 0 of the first row. The EXPECTs record a failure but still return what
    // getString gives, so the caller's own comparison fails as well.
    std::string single(const std::string& sql)
    {
        EXPECT_EQ(db.query(sql), 0);
        EXPECT_TRUE(db.fetchRow());
        return db.getString(0);
    }

    std::optional<TestMySqlServer> server;
    std::unique_ptr<ScratchDatabase> scratch;
    FakeDatabaseHost host;
    // Declared after host because it takes host's address; members are destroyed in reverse order,
    // so db is gone before host.
    MySqlAdaptor db {&host};
};

TEST_F(MySqlAdaptorTest, ConnectSelectsTheDatabaseAndStartsTheKeepAlive)
{
    {
        // This adaptor connects and is destroyed within the scope, which checks that destruction
        // takes back the keep-alive callback it gave the host.
        MySqlAdaptor replaced(&host);
        ASSERT_EQ(scratch->connect(replaced), 0);
    }
    EXPECT_FALSE(host.keepAliveTick) << "the timer must not outlive the connection it pings";
    host.messages.clear();
    MySqlAdaptor other(&host);
    ASSERT_EQ(scratch->connect(other), 0);
    // A successful connect shows exactly one information dialog, naming host, port and database on
    // separate lines.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Database Connection");
    EXPECT_EQ(host.messages[0].text,
        "Connection is established successfully.\n @ " + server->host + ":" + std::to_string(server->port)
            + "\n @ database: " + scratch->name());
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(other.connectedHost(), server->host);
    // 300000 ms is a five-minute ping period.
    EXPECT_EQ(host.keepAlivePeriodMs, 300000);
    ASSERT_TRUE(host.keepAliveTick);
    // Fires the timer by hand; the query after it shows the session still works and still has the
    // scratch database selected.
    host.keepAliveTick();
    EXPECT_EQ(other.query("SELECT DATABASE();"), 0);
    ASSERT_TRUE(other.fetchRow());
    EXPECT_EQ(other.getString(0), scratch->name());
    // After disconnect, isConnected is false and connectedHost is empty.
    other.disconnect();
    EXPECT_FALSE(other.isConnected());
    EXPECT_EQ(other.connectedHost(), "");
}

TEST_F(MySqlAdaptorTest, MissingDatabaseIsCreatedOnlyWhenTheUserAgrees)
{
    const std::string name = uniqueTestDatabaseName();
    MySqlAdaptor other(&host);
    // The host answers no to the create question, so connect returns kUnknownDatabase and shows
    // the server's 1049 as a connection error.
    host.answers = {false};
    EXPECT_EQ(connectTo(other, name, server->port), MySqlAdaptor::kUnknownDatabase);
    EXPECT_FALSE(other.isConnected());
    ASSERT_EQ(host.questions.size(), 1u);
    // The question is its caption and body joined by a bar.
    EXPECT_EQ(host.questions[0],
        "Create new database|Database \"" + name + "\" is not exist, do you want to create it?");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Connection error occurred.\nError code: 1049");

    // Answering yes creates the database and connects to it. The database is dropped at the end
    // because it is not the scratch one.
    host.answers = {true};
    EXPECT_EQ(connectTo(other, name, server->port), 0);
    EXPECT_TRUE(other.isConnected());
    EXPECT_EQ(other.execute("DROP DATABASE `" + name + "`;"), 0);
}

TEST_F(MySqlAdaptorTest, RefusesBadPortsAndDatabaseNamesBeforeConnecting)
{
    struct Case {
        int port;
        std::string database;
        int code;
    };
    const std::string good = scratch->name();
    // Ports 0, -3306 and 65536 are refused as host info. A name holding backquotes and an empty
    // name are refused as database names. No case asks a question, as the final check shows.
    for (const Case& c :
        {Case {0, good, MySqlAdaptor::kWrongHostInfo}, Case {-3306, good, MySqlAdaptor::kWrongHostInfo},
            Case {65536, good, MySqlAdaptor::kWrongHostInfo},
            Case {server->port, "x`; DROP DATABASE editor_test; `", MySqlAdaptor::kWrongDatabaseName},
            Case {server->port, "", MySqlAdaptor::kWrongDatabaseName}}) {
        // Only the port is traced, so the two name cases show the same trace value.
        SCOPED_TRACE(c.port);
        host.messages.clear();
        MySqlAdaptor other(&host);
        EXPECT_EQ(connectTo(other, c.database, c.port), c.code);
        EXPECT_FALSE(other.isConnected());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, "Database Connection");
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(host.messages[0].text.starts_with("Connection error occurred.\n"))
            << host.messages[0].text;
    }
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(MySqlAdaptorTest, FailedConnectReturnsTheErrorAndNeverShowsThePassword)
{
    // openCount is compared across the attempts, so a failed connect must release whatever it
    // opened.
    const int openBefore = MySqlConnection::openCount();
    // The wrong password includes the process id, so finding it in any text can only mean it was
    // copied there.
    const std::string secret = "not-the-password-" + std::to_string(getpid());
    ConsoleCapture console;
    // The adaptor built without a host shows no dialog but must return the same 1045 (access
    // denied). Three rounds check that repeated failures leave nothing open.
    MySqlAdaptor quiet;
    MySqlAdaptor other(&host);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(other.connect(server->host, server->user, secret, scratch->name(), server->port), 1045);
        EXPECT_EQ(quiet.connect(server->host, server->user, secret, scratch->name(), server->port), 1045);
        EXPECT_FALSE(other.isConnected());
        EXPECT_EQ(MySqlConnection::openCount(), openBefore);
    }
    EXPECT_EQ(host.messages.back().text, "Connection error occurred.\nError code: 1045");
    for (const auto& message : host.messages)
        EXPECT_EQ(message.text.find(secret), std::string::npos);
    // The console must name the code but never the password.
    EXPECT_NE(console.written.find("1045"), std::string::npos);
    EXPECT_EQ(console.written.find(secret), std::string::npos);
    // The library still works after the failed attempts.
    EXPECT_EQ(scratch->connect(other), 0);
    // One successful connect adds exactly one open connection.
    EXPECT_EQ(MySqlConnection::openCount(), openBefore + 1);
}

TEST_F(MySqlAdaptorTest, ConnectingAgainReplacesTheOpenConnection)
{
    const int openBefore = MySqlConnection::openCount();
    // db is already connected by SetUp, so connecting again must close that session: the id
    // changes and openCount stays the same.
    const std::uint64_t first = db.connectionId();
    ASSERT_EQ(scratch->connect(db), 0);
    EXPECT_NE(db.connectionId(), first);
    EXPECT_EQ(MySqlConnection::openCount(), openBefore);
    // The server ends a session a moment after its client quits, so the
    // replaced session may still be listed briefly.
    const std::string listed
        = "SELECT COUNT(1) FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(first) + ";";
    std::string count = single(listed);
    // Polls at most 100 times at 50 ms, about five seconds, before deciding that the old session
    // lingers.
    for (int tries = 0; count != "0" && tries < 100; ++tries) {
        usleep(50'000);
        count = single(listed);
    }
    EXPECT_EQ(count, "0") << "the replaced connection is still open on the server";
    // The second disconnect must not decrement openCount again. The net change of minus one is the
    // SetUp connection being closed.
    db.disconnect();
    db.disconnect();
    EXPECT_EQ(MySqlConnection::openCount(), openBefore - 1);
}

TEST_F(MySqlAdaptorTest, StatementErrorsAreShownExceptTheExpectedOnes)
{
    // Without a connection, query and execute both return -1 and each shows a dialog, giving two
    // messages.
    MySqlAdaptor unconnected(&host);
    EXPECT_EQ(unconnected.query("SELECT 1;"), -1);
    EXPECT_EQ(unconnected.execute("SELECT 1;"), -1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].caption, "Query Sending");
    EXPECT_EQ(host.messages[0].text, "DB connection is not established yet.");
    host.messages.clear();

    ASSERT_EQ(db.execute("CREATE TABLE t (k BIGINT UNSIGNED PRIMARY KEY, s TEXT);"), 0);
    ASSERT_EQ(db.execute("INSERT INTO t VALUES (1, 'a');"), 0);
    // Duplicate key 1062 from either call and unknown database 1049 from execute are treated as
    // expected codes and show no dialog.
    EXPECT_EQ(db.execute("INSERT INTO t VALUES (1, 'b');"), 1062);
    EXPECT_EQ(db.query("INSERT INTO t VALUES (1, 'b');"), 1062);
    EXPECT_TRUE(db.isDuplicateKey(1062));
    EXPECT_EQ(db.execute("USE `no_such_database_here`;"), 1049);
    EXPECT_TRUE(host.messages.empty());

    // query does show 1049, unlike execute, so messages[0] is that error and messages[1] is the
    // syntax error 1064.
    EXPECT_EQ(db.query("USE `no_such_database_here`;"), 1049);
    EXPECT_EQ(db.execute("SELEKT 1;"), 1064);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].caption, "Query Sending");
    // The expected text has no newline between the quoted SQL and "Error code".
    EXPECT_EQ(host.messages[1].text, "Query error occurred.\nSQL: \"SELEKT 1;\"Error code: 1064");
    EXPECT_EQ(host.messages[1].icon, MessageIcon::Error);
}

TEST_F(MySqlAdaptorTest, ReadsColumnsOfTheStoredResult)
{
    // Values sit at type edges: the largest unsigned 64-bit key, the largest 32-bit int, a
    // negative int, a large double and a NULL text.
    ASSERT_EQ(db.execute("CREATE TABLE t (k BIGINT UNSIGNED PRIMARY KEY, n INT, x DOUBLE, s TEXT);"), 0);
    ASSERT_EQ(
        db.execute(
            "INSERT INTO t VALUES (18446744073709551615, -7, 0.25, NULL), (1, 2147483647, 1e300, 'b');"),
        0);
    // Descending order puts key 18446744073709551615 first.
    ASSERT_EQ(db.query("SELECT k, n, x, s FROM t ORDER BY k DESC;"), 0);
    EXPECT_EQ(db.getFieldCount(), 4);
    EXPECT_EQ(db.getFieldName(3), "s");
    EXPECT_TRUE(db.hasMoreRows());
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getUInt64(0), 18446744073709551615u);
    EXPECT_EQ(db.getInt(1), -7);
    EXPECT_EQ(db.getInt64(1), -7);
    EXPECT_DOUBLE_EQ(db.getDouble(2), 0.25);
    // A NULL reads as an empty string and as zero from every getter checked.
    EXPECT_TRUE(db.isNull(3));
    EXPECT_EQ(db.getString(3), "");
    EXPECT_EQ(db.getInt(3), 0);
    EXPECT_EQ(db.getUInt64(3), 0u);
    // The second argument is a count: three columns from column 1 are -7, 0.25 and the NULL, which
    // adds an empty part after the last underscore.
    EXPECT_EQ(db.getJoinedString(1, 3), "-7_0.25_");
    ASSERT_TRUE(db.fetchRow());
    // hasMoreRows turns false once the last row has been fetched.
    EXPECT_FALSE(db.hasMoreRows());
    EXPECT_EQ(db.getInt(1), 2147483647);
    EXPECT_EQ(db.getUInt64(1), 2147483647u);
    // A count of zero joins nothing and gives an empty string.
    EXPECT_EQ(db.getJoinedString(0, 0), "");
    EXPECT_FALSE(db.fetchRow());
    // A column past the end reads as empty.
    EXPECT_EQ(db.getString(9), "");
    db.freeResult();
    // After freeResult there are no fields and no rows.
    EXPECT_EQ(db.getFieldCount(), 0);
    EXPECT_FALSE(db.fetchRow());
}

TEST_F(MySqlAdaptorTest, EveryResultSetIsReadSoTheNextStatementRuns)
{
    // The procedure returns two result sets. Each must be consumed before the next statement runs,
    // whether by execute, by a query read only in part, or by freeResult.
    ASSERT_EQ(db.execute("CREATE PROCEDURE two() BEGIN SELECT 1; SELECT 2; END"), 0);
    EXPECT_EQ(db.execute("CALL two();"), 0);
    EXPECT_EQ(single("SELECT 3;"), "3");
    ASSERT_EQ(db.query("CALL two();"), 0);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getString(0), "1");
    // Only the first row of the first set has been read when execute runs, and it must still
    // succeed.
    EXPECT_EQ(db.execute("DO 1;"), 0);
    ASSERT_EQ(db.query("CALL two();"), 0);
    db.freeResult();
    EXPECT_EQ(single("SELECT 4;"), "4");
    EXPECT_EQ(db.execute("SELECT 5; SELECT 6;"), 1064) << "several statements in one text are not allowed";
    EXPECT_EQ(single("SELECT 7;"), "7");
}

TEST_F(MySqlAdaptorTest, ReconnectsAfterTheServerDropsTheConnection)
{
    ASSERT_EQ(db.execute("CREATE TABLE t (n INT PRIMARY KEY);"), 0);
    // A second connection kills db's session by its id. Two rounds check that recovery works more
    // than once.
    MySqlAdaptor admin;
    ASSERT_EQ(scratch->connect(admin), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::uint64_t before = db.connectionId();
        ASSERT_EQ(admin.execute("KILL " + std::to_string(before) + ";"), 0);
        host.messages.clear();
        // The adaptor may reconnect before the insert and succeed. Otherwise it returns 2006 or
        // 2013 (server gone away, lost connection) and shows one dialog naming the code.
        const int insert = db.execute("INSERT INTO t VALUES (" + std::to_string(round) + ");");
        std::printf("insert %d\n", insert);
        if (insert != 0) {
            EXPECT_TRUE(insert == 2006 || insert == 2013) << insert;
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_NE(host.messages[0].text.find(std::to_string(insert)), std::string::npos);
        }
        // The row is there exactly when the insert reported success, and the
        // reopened connection is back in the same database.
        EXPECT_EQ(single("SELECT COUNT(1) FROM t WHERE n = " + std::to_string(round) + ";"),
            insert == 0 ? "1" : "0");
        // Either way the adaptor ends on a new, connected session.
        EXPECT_NE(db.connectionId(), before);
        EXPECT_TRUE(db.isConnected());
    }
}

TEST_F(MySqlAdaptorTest, QuotedTextCannotEscapeItsLiteral)
{
    ASSERT_EQ(db.execute("CREATE TABLE t (s TEXT);"), 0);
    // Quotes, a backslash, line breaks, control characters and an embedded zero byte. The string
    // is built in parts so the zero is kept rather than ending the literal.
    const std::string hostile
        = std::string("a'b\\'); DROP TABLE t; -- \"\n\r\x1a") + std::string(1, '\0') + "end";
    ASSERT_EQ(db.execute("INSERT INTO t VALUES (" + db.quoteText(hostile) + ");"), 0);
    ASSERT_EQ(db.query("SELECT s FROM t;"), 0);
    ASSERT_TRUE(db.fetchRow());
    EXPECT_EQ(db.getString(0), hostile);
    // An adaptor with no connection or host still quotes, escaping the single quote with a
    // backslash.
    EXPECT_EQ(MySqlAdaptor().quoteText("it's"), "'it\\'s'");
    // MySQL keys are bare unsigned numbers, unlike the quoted keys of the SQLite adaptor.
    EXPECT_EQ(db.keyLiteral(18446744073709551615u), "18446744073709551615");
}

TEST_F(MySqlAdaptorTest, ScriptDefinesAProcedureWithAnotherDelimiter)
{
    const TempFolder folder;
    // The script has a # comment and switches the delimiter to ;; so the semicolons in the
    // procedure body stay inside it. It switches back before the CALL.
    const auto file = folder.path() / "proc.sql";
    ASSERT_TRUE(writeFileAtomically(file,
        "CREATE TABLE t (n INT); # numbers\n"
        "DELIMITER ;;\n"
        "CREATE PROCEDURE fill(IN k INT)\n"
        "BEGIN\n"
        "  INSERT INTO t VALUES (k);\n"
        "  INSERT INTO t VALUES (k + 1);\n"
        "END;;\n"
        "DELIMITER ;\n"
        "CALL fill(10);\n"));
    EXPECT_TRUE(db.runScript(file));
    // fill(10) inserts 10 and 11, which sum to 21.
    EXPECT_EQ(single("SELECT SUM(n) FROM t;"), "21");
}

} // namespace
