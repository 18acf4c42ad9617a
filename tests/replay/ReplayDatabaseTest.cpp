/*
 * Tests ReplayDatabase, the SQLite log of job rows, by writing a log and reading it back. newLog
 * writes in the order the class needs: setPath, connect in log mode, createTables, insertInfo,
 * then insertRow for each row. readAll reopens the same file in replay mode and calls readNextRow
 * until it returns an empty optional. The tests check the stored schema against the class's CREATE
 * constants, byte-exact round trips of texts, the checks connect makes, how default file names are
 * built, and how logs that were killed mid-write or cut short still replay the rows they hold.
 */
#include "replay/ReplayDatabase.h"

#include "replay/ReplayOutputFixture.h"
#include "support/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace job_level;

namespace {

// Both modes are built once from their ids, because connect takes a ReplayMode value rather than
// an id.
const ReplayMode kLog = ReplayMode::fromId(ReplayMode::kLog);
const ReplayMode kReplay = ReplayMode::fromId(ReplayMode::kReplay);

class ReplayDatabaseTest : public ReplayOutputFixture {
protected:
    // Turns on every level from error to debug, so that the debug and damage messages these tests
    // search for reach the captured console.
    void SetUp() override
    {
        ReplayOutputFixture::SetUp();
        for (int level = kLevelError; level <= kLevelDebug; ++level)
            replayOutput().setLevelEnabled(level, true);
    }

    // The path is always run.s3db in the test folder. Each row's logId is not passed to insertRow,
    // so tests number their rows 1, 2, 3 and so on to match the ids read back.
    std::filesystem::path newLog(
        const std::vector<ReplayLogRow>& rows, const ReplayEnvironment& environment = {})
    {
        std::filesystem::path path = folder.path() / "run.s3db";
        ReplayDatabase database;
        database.setPath(path);
        database.connect(kLog, "Go");
        database.createTables();
        database.insertInfo(environment);
        for (const ReplayLogRow& row : rows)
            database.insertRow(row.kind, row.jobId, row.arguments);
        return path;
    }

    // Reading stops at the first empty optional, so no row after that point is returned, even one
    // with a valid kind.
    std::vector<ReplayLogRow> readAll(const std::filesystem::path& path)
    {
        ReplayDatabase database;
        database.setPath(path);
        database.connect(kReplay, "Go");
        std::vector<ReplayLogRow> rows;
        while (std::optional<ReplayLogRow> row = database.readNextRow())
            rows.push_back(*row);
        return rows;
    }

    TempFolder folder;
};

// Opens the file directly with the SQLite C API and returns the stored CREATE text of the three
// objects, sorted by name: JobInfo, JobLog, JobLogIndex. The return codes of these calls are not
// checked.
std::vector<std::string> schemaOf(const std::filesystem::path& path)
{
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database,
        "SELECT sql FROM sqlite_master WHERE name IN ('JobLog', 'JobInfo', 'JobLogIndex') ORDER BY name;", -1,
        &statement, nullptr);
    std::vector<std::string> schema;
    while (sqlite3_step(statement) == SQLITE_ROW)
        schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return schema;
}

// sqlite_master keeps a CREATE statement without its final semicolon, so the last character of
// each class constant is dropped to compare. It drops that character whatever it is.
std::string withoutSemicolon(std::string sql)
{
    sql.pop_back();
    return sql;
}

TEST_F(ReplayDatabaseTest, NewLogsGetTheTwoTablesAndTheIndex)
{
    std::filesystem::path path = newLog({});
    // The expected order follows ORDER BY name in schemaOf, not the order in which the objects
    // were created.
    EXPECT_EQ(schemaOf(path),
        (std::vector<std::string> {withoutSemicolon(ReplayDatabase::kCreateJobInfo),
            withoutSemicolon(ReplayDatabase::kCreateJobLog),
            withoutSemicolon(ReplayDatabase::kCreateIndex)}));
    ReplayDatabase again;
    again.setPath(path);
    again.connect(kLog, "Go");
    // Clearing the console and the open-line flag keeps a line break from being written before the
    // next message, so the expected text can start with its tag.
    console.clear();
    replayOutput().clearLineOpen();
    // A second createTables on a log that already has its tables only logs a debug line.
    again.createTables();
    EXPECT_EQ(console.text(), "[debug] database already initialized.");
}

TEST_F(ReplayDatabaseTest, TextsAreStoredAsTheyStand)
{
    // The texts hold shell quoting, SQL syntax, quotes with CRLF and a backslash, an empty string,
    // an embedded NUL and non-UTF-8 bytes. The NUL text is built with length 8 so that the bytes
    // after the NUL are kept.
    const std::string texts[] = {
        "-mode jlmcts -conf_str 'PATH=;B[DD]'",
        "'); DROP TABLE JobLog; --",
        "B[DC] WR[0.41] C[it's \"quoted\"]\r\nsecond line \\ back",
        "",
        std::string("nul\0byte", 8),
        "\xA4\xA4\xA4\xE5 Big5 bytes",
    };
    std::vector<ReplayLogRow> rows;
    std::int32_t logId = 0;
    for (const std::string& text : texts) {
        ++logId;
        // Row n gets logId n, jobId 100 + n and kind n % 3, so the kinds run 1, 2, 0, 1, 2, 0.
        rows.push_back({logId, 100 + logId, logId % 3, text});
    }
    ReplayEnvironment environment {"Go's", "(;GM[1]C[a 'quote'];B[dd])", "MODE:UCT BFS:[1]Go,1"};
    std::filesystem::path path = newLog(rows, environment);

    std::vector<ReplayLogRow> read = readAll(path);
    ASSERT_EQ(read.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read[i].logId, rows[i].logId);
        EXPECT_EQ(read[i].jobId, rows[i].jobId);
        EXPECT_EQ(read[i].kind, rows[i].kind);
        EXPECT_EQ(read[i].arguments, rows[i].arguments) << i;
    }
    ReplayDatabase database;
    database.setPath(path);
    database.connect(kReplay, "Go");
    EXPECT_EQ(database.loadInfo(), environment);
    // Six rows were inserted, so the last id is 6.
    EXPECT_EQ(database.lastLogId(), 6);
    // Job 101 has kind 1 and returns its text. Job 102 has kind 2, which the message calls a drop,
    // and gives no dispatch argument.
    EXPECT_EQ(database.dispatchArgument(101), texts[0]);
    EXPECT_EQ(database.dispatchArgument(102), std::nullopt) << "row 2 is a drop";
}

TEST_F(ReplayDatabaseTest, ConnectingChecksTheModeAndThePath)
{
    ReplayDatabase database;
    EXPECT_THROW(
        {
            try {
                // With no path set, connect throws. The inner catch checks the message and then
                // rethrows, so EXPECT_THROW still sees the exception.
                database.connect(kReplay, "Go");
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "no database path");
                throw;
            }
        },
        std::invalid_argument);
    database.setPath(folder.path() / "missing.s3db");
    // In replay mode a missing file is an error, and the file must not be created.
    EXPECT_THROW(database.connect(kReplay, "Go"), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.s3db")) << "a replay created its log";

    // 4096 bytes of 'x' are not a SQLite database, so the replay connect rejects the file.
    folder.write("garbage.s3db", std::string(4096, 'x'));
    database.setPath(folder.path() / "garbage.s3db");
    EXPECT_THROW(database.connect(kReplay, "Go"), std::invalid_argument);

    // With an empty path and a log folder set, a log-mode connect builds the name from the game
    // type and the replay clock as gameType-YYYYMMDD-HHMMSS.s3db. The clock set here gives the
    // 140509 time part.
    database.setPath({});
    database.setLogFolder(folder.path() / "log");
    setReplayClock([] { return LocalTime {2024, 3, 7, 14, 5, 9, 0}; });
    database.connect(kLog, "Go");
    EXPECT_EQ(database.path(), folder.path() / "log" / "Go-20240307-140509.s3db");
    EXPECT_TRUE(std::filesystem::exists(database.path()));
    // A second log-mode connect does not throw, but connecting in replay mode while connected
    // throws.
    EXPECT_NO_THROW(database.connect(kLog, "Go"));
    try {
        database.connect(kReplay, "Go");
        ADD_FAILURE() << "connected twice";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "database already connected.");
    }
    database.disconnect();
    EXPECT_FALSE(database.isConnected());
    EXPECT_EQ(database.connectionMode().id, ReplayMode::kNone);
}

TEST_F(ReplayDatabaseTest, DefaultNamesStayInTheLogFolder)
{
    LocalTime time {2024, 3, 7, 14, 5, 9, 0};
    // Slashes become underscores and dots stay, so "../../etc/x" gives ".._.._etc_x". An empty
    // game type becomes "_", and ".." gets a leading underscore, so no name can point outside the
    // folder.
    const std::pair<const char*, const char*> cases[] = {
        {"Go", "Go-20240307-140509.s3db"},
        {"../../etc/x", ".._.._etc_x-20240307-140509.s3db"},
        {"", "_-20240307-140509.s3db"},
        {"..", "_..-20240307-140509.s3db"},
    };
    for (auto [gameType, name] : cases) {
        std::filesystem::path path = ReplayDatabase::defaultPath("log", gameType, time);
        EXPECT_EQ(path, std::filesystem::path("log") / name) << gameType;
    }
}

TEST_F(ReplayDatabaseTest, UnknownRowKindsEndTheLog)
{
    std::filesystem::path path
        = newLog({{1, 1, ReplayLogRow::kDispatch, "a"}, {2, 1, 7, "?"}, {3, 1, 0, "b"}});
    EXPECT_EQ(readAll(path).size(), 1u);
    EXPECT_NE(console.text().find("log row 2 has the unknown kind 7; the log ends there"), std::string::npos);
}

// A log whose writer was killed while it wrote, and whose write-ahead file
// was then cut in the middle of a frame, opens and reads up to the last
// row that was complete.
TEST_F(ReplayDatabaseTest, ALogCutOffWhileWritingStillReadsUpToTheCut)
{
    // The forked child writes rows with no end until it is killed. After row 200 it sends one byte
    // through the pipe, so the parent kills it only after at least 200 inserts have returned.
    std::filesystem::path path = folder.path() / "killed.s3db";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(ready[0]);
        ReplayDatabase database;
        database.setPath(path);
        database.connect(kLog, "Go");
        database.createTables();
        database.insertInfo({"Go", "(;GM[1])", "MODE:UCT"});
        for (std::int32_t jobId = 1;; ++jobId) {
            // The kind alternates with jobId % 2, and the text is 300 copies of 'a' + jobId % 26.
            // For example, job 1 gives 'b', job 25 gives 'z' and job 26 gives 'a' again.
            database.insertRow(jobId % 2, jobId, std::string(300, static_cast<char>('a' + jobId % 26)));
            if (jobId == 200) {
                char byte = 1;
                // If the pipe write fails, _exit ends the child at once, so it never runs the test
                // framework's code as a second process.
                if (write(ready[1], &byte, 1) != 1)
                    _exit(1);
            }
        }
    }
    close(ready[1]);
    char byte = 0;
    // Blocks until the child has sent its byte.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(writer, SIGKILL);
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // SQLite keeps uncommitted pages in the "-wal" file. A file over 5000 bytes loses its last
    // 3000 bytes, which tears frames in the middle. A smaller file is left as it is.
    std::filesystem::path wal = path.string() + "-wal";
    if (std::filesystem::exists(wal)) {
        std::uintmax_t size = std::filesystem::file_size(wal);
        std::filesystem::resize_file(wal, size > 5000 ? size - 3000 : size);
    }
    std::vector<ReplayLogRow> rows = readAll(path);
    // At least 150 rows must survive. Each row read must match jobId i + 1 and its letter pattern,
    // which proves there are no gaps and no torn texts.
    ASSERT_GE(rows.size(), 150u) << "most rows written before the kill are kept";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::int32_t jobId = static_cast<std::int32_t>(i + 1);
        ASSERT_EQ(rows[i].logId, jobId);
        ASSERT_EQ(rows[i].arguments, std::string(300, static_cast<char>('a' + jobId % 26)));
    }
}

// A log copied while it was incomplete (its file cut at an arbitrary
// byte) opens and replays the rows it still holds.
TEST_F(ReplayDatabaseTest, ALogFileCutShortReadsTheRowsItHolds)
{
    // 2000 rows of 200 'x' make a file large enough that cutting it to half its size plus 123
    // bytes leaves some rows and loses others.
    std::vector<ReplayLogRow> rows;
    for (std::int32_t i = 1; i <= 2000; ++i)
        rows.push_back({i, i, i % 2, std::string(200, 'x')});
    std::filesystem::path path = newLog(rows, {"Go", "(;GM[1])", "MODE:UCT"});
    std::filesystem::path cut = folder.path() / "cut.s3db";
    std::filesystem::copy_file(path, cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2 + 123);

    std::vector<ReplayLogRow> read;
    // An exception from readAll is turned into a failure with the console text attached, so the
    // checks on the rows still run.
    try {
        read = readAll(cut);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what() << console.text();
    }
    EXPECT_GT(read.size(), 0u);
    EXPECT_LT(read.size(), rows.size());
    // The rows that survive must be a run numbered from 1 with no gaps.
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(read[i].logId, static_cast<std::int32_t>(i + 1));
    EXPECT_NE(
        console.text().find("is damaged (cut short?); replaying the rows it still holds"), std::string::npos);
}

} // namespace
