/*
 * Drives the run and replay commands of editor-cli, in process through runRunCommand and
 * runReplayCommand with string streams, and as a forked child of the built program where a signal
 * or a hard kill must reach it. The fixture moves the current directory into a fresh temporary
 * folder, where the run writes its logs, and restores it afterwards. Most runs start from the last
 * node of kForced, whose root the search is expected to prove a White win. Replay tests rebuild a
 * record from a --log file; the broker fixture repeats runs through jl-broker instead of local
 * workers.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/NodePath.h"
#include "base/FileIo.h"
#include "db/SQLiteAdaptor.h"
#include "db/TestMySql.h"
#include "grid/net/ChildProcess.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Black to move; White's group on the lower edge lives with two eyes, so
// with komi 48.5 every Black move loses.
const std::string kForced = "(;GM[1]SZ[7]"
                            ";B[aa];W[af];B[ba];W[bf];B[ca];W[cf];B[da];W[df];B[ea];W[ef];B[fa];W[ff]"
                            ";B[ga];W[gf];B[ab];W[ag];B[bb];W[cg];B[cb];W[dg];B[db];W[eg];B[eb];W[gg])";
// The node path of kForced's last move, one number:colour[point] step per move from the root; the
// run starts its search at that node.
const std::string kForcedRoot
    = "1:B[aa] 2:W[af] 3:B[ba] 4:W[bf] 5:B[ca] 6:W[cf] 7:B[da] 8:W[df] 9:B[ea] 10:W[ef] "
      "11:B[fa] 12:W[ff] 13:B[ga] 14:W[gf] 15:B[ab] 16:W[ag] 17:B[bb] 18:W[cg] "
      "19:B[cb] 20:W[dg] 21:B[db] 22:W[eg] 23:B[eb] 24:W[gg]";

class CliRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.path();
        previous = fs::current_path();
        fs::current_path(folder); // the run log and the drop log go here
        record = folder / "forced.sgf";
        ASSERT_TRUE(writeFileAtomically(record, kForced));
    }
    // Puts back the directory SetUp changed, so the next test starts where this one did.
    void TearDown() override { fs::current_path(previous); }
    // Clears both streams first, so checks on out and err see only this call's output.
    int run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        return runRunCommand(args, out, err);
    }
    int replay(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        return runReplayCommand(args, out, err);
    }
    std::vector<std::string> forcedRun(const std::string& database)
    {
        // Two workers and 300 simulations keep the run short; the database string picks the store,
        // such as sqlite::memory: or sqlite: with a file path.
        return {record.string(), "--node", kForcedRoot, "--db", database, "--engine", EDITOR_GO_ENGINE,
            "--workers", "2", "--simulations", "300", "--out", (folder / "grown.sgf").string()};
    }

    TempFolder temp;
    fs::path folder;
    fs::path previous;
    fs::path record;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(CliRunTest, WhatCannotRunIsRefusedBeforeAnythingStarts)
{
    // Without --db and --engine the command only prints usage and returns 2.
    EXPECT_EQ(run({record.string(), "--node", kForcedRoot}), 2);
    EXPECT_NE(err.str().find("usage: editor-cli run"), std::string::npos);
    // A postgres database string is refused as a usage error too.
    EXPECT_EQ(
        run({record.string(), "--node", kForcedRoot, "--db", "postgres://x", "--engine", EDITOR_GO_ENGINE}),
        2);
    // The path names 2:W[bb] while the record plays W[af] second, so no node is found: exit 1,
    // with the missing step named.
    EXPECT_EQ(run({record.string(), "--node", "1:B[aa] 2:W[bb]", "--db", "sqlite::memory:", "--engine",
                  EDITOR_GO_ENGINE}),
        1);
    EXPECT_NE(err.str().find("no move \"2:W[bb]\" follows"), std::string::npos);

    // A 9 x 9 record with a valid path is refused for its board size.
    ASSERT_TRUE(writeFileAtomically(folder / "big.sgf", "(;SZ[9];B[aa];W[bb])"));
    EXPECT_EQ(run({(folder / "big.sgf").string(), "--node", "1:B[aa] 2:W[bb]", "--db",
                  "sqlite::memory:", "--engine", EDITOR_GO_ENGINE}),
        1);
    EXPECT_NE(err.str().find("7 x 7 board only"), std::string::npos) << err.str();
    // A root with an AB setup stone is refused although the path exists.
    ASSERT_TRUE(writeFileAtomically(folder / "setup.sgf", "(;SZ[7]AB[dd];W[bb])"));
    EXPECT_EQ(run({(folder / "setup.sgf").string(), "--node", "1:W[bb]", "--db",
                  "sqlite::memory:", "--engine", EDITOR_GO_ENGINE}),
        1);
    EXPECT_NE(err.str().find("setup stones"), std::string::npos) << err.str();
    // An engine path that does not exist fails the run with 1.
    EXPECT_EQ(
        run({record.string(), "--node", kForcedRoot, "--db", "sqlite::memory:", "--engine", "/no/engine"}),
        1);
    // None of the refusals above got far enough to write the record.
    EXPECT_FALSE(fs::exists(folder / "grown.sgf"));
}

TEST_F(CliRunTest, ARunProvesTheForcedRootWritesTheRecordAndKeepsItsTables)
{
    // A file database, so the second run below finds what the first one stored.
    const std::string database = "sqlite:" + (folder / "tree.s3db").string();
    ASSERT_EQ(run(forcedRun(database)), 0) << err.str();
    const std::string summary = out.str();
    EXPECT_NE(summary.find("finished\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("root: proven: White wins"), std::string::npos) << summary;
    std::optional<std::string> grown = readWholeFile(folder / "grown.sgf");
    ASSERT_TRUE(grown);
    // The writer leaves ":" in comments as it stands.
    EXPECT_NE(grown->find("Receive Job 1: B["), std::string::npos);
    EXPECT_NE(grown->find("Total running time is"), std::string::npos);
    // The run log lands under log/ in the current directory, which SetUp made the temporary
    // folder.
    EXPECT_TRUE(fs::exists(folder / "log" / "tree_Log.txt"));

    // The tables last: the same root is known to be proven at once.
    ASSERT_EQ(run(forcedRun(database)), 0) << err.str();
    EXPECT_NE(out.str().find("jobs: 0\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("root: proven: White wins"), std::string::npos);
}

TEST_F(CliRunTest, CtrlCStopsTheRunCleanlyAndStillWritesTheRecord)
{
    // An open position: the run would go on for a long time.
    ASSERT_TRUE(writeFileAtomically(record, "(;GM[1]SZ[7];B[dd];W[ce])"));
    const std::string database = (folder / "open.s3db").string();
    // A child running the built program, since SIGINT must reach a process of its own; its stdout
    // goes to /dev/null while its stderr stays.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::execl(EDITOR_CLI, EDITOR_CLI, "run", record.c_str(), "--node", "1:B[dd] 2:W[ce]", "--db",
            ("sqlite:" + database).c_str(), "--engine", EDITOR_GO_ENGINE, "--workers", "2", "--simulations",
            "20000", "--out", (folder / "grown.sgf").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Three seconds for the run to get going before it is interrupted.
    std::this_thread::sleep_for(3s);
    ::kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is 128 plus SIGINT's number 2, the usual code of a program stopped by Ctrl-C; the check
    // needs a normal exit with that code, not death by the signal.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::optional<std::string> grown = readWholeFile(folder / "grown.sgf");
    ASSERT_TRUE(grown);
    EXPECT_NE(grown->find("Total running time is"), std::string::npos);
    // No job is left counted in the tables, and they hold what was found.
    SQLiteAdaptor tables;
    ASSERT_EQ(tables.connect(database, "", "", "", 0), 0);
    // Returns -1 when the query fails or gives no row, so a missing table cannot pass as a count
    // of 0.
    auto count = [&](const std::string& sql) {
        int value = -1;
        if (tables.query(sql) == 0 && tables.fetchRow())
            value = tables.getInt(0);
        tables.freeResult();
        return value;
    };
    // JobCount and IsRunningJob must both be back to 0 after the interrupt.
    EXPECT_EQ(count("SELECT COUNT(1) FROM Moves WHERE JobCount != 0;"), 0);
    EXPECT_EQ(count("SELECT COUNT(1) FROM Positions WHERE IsRunningJob != 0;"), 0);
    // The search's moves were kept: at least two rows.
    EXPECT_GE(count("SELECT COUNT(1) FROM Moves;"), 2);
}

TEST_F(CliRunTest, AMySqlPasswordComesFromTheEnvironmentOnly)
{
    std::optional<TestMySqlServer> server = TestMySqlServer::fromEnvironment();
    SKIP_WITHOUT_MYSQL(server);
    ScratchDatabase scratch(*server);
    // The URL carries user, host, port and database but no password; the command reads that from
    // EDITOR_DB_PASSWORD.
    const std::string database = "mysql://" + server->user + "@" + server->host + ":"
        + std::to_string(server->port) + "/" + scratch.name();
    ::setenv("EDITOR_DB_PASSWORD", "wrong", 1);
    EXPECT_EQ(run(forcedRun(database)), 1);
    EXPECT_NE(err.str().find("cannot connect to MySQL"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("wrong"), std::string::npos) << "the password is never shown";
    ::setenv("EDITOR_DB_PASSWORD", server->password.c_str(), 1);
    std::vector<std::string> args = forcedRun(database);
    // --cache is added only here, so the MySQL run also covers it.
    args.push_back("--cache");
    EXPECT_EQ(run(args), 0) << err.str();
    EXPECT_NE(out.str().find("root: proven: White wins"), std::string::npos) << out.str();
    ::unsetenv("EDITOR_DB_PASSWORD");
}

// The record without the line that tells how long the run took.
std::string withoutRunningTime(const fs::path& file)
{
    // A missing file gives a fixed marker string instead of failing the test.
    std::optional<std::string> text = readWholeFile(file);
    if (!text)
        return "(unreadable)";
    const std::size_t line = text->find("Total running time is");
    if (line != std::string::npos)
        text->erase(line, text->find('\n', line) - line);
    return *text;
}

std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    // Each search restarts one past the last match, so overlapping matches count: "aaa" holds "aa"
    // twice.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(CliRunTest, ARecordedRunReplaysToTheSameTreeAndStopsWhereAConditionHolds)
{
    // A position after two moves, so the search has much to do; with --jobs 12 the record ends
    // with twelve answers.
    ASSERT_TRUE(writeFileAtomically(record, "(;GM[1]SZ[7];B[dd];W[ce])"));
    const fs::path log = folder / "run.s3db";
    std::vector<std::string> recorded {record.string(), "--node", "1:B[dd] 2:W[ce]", "--db",
        "sqlite::memory:", "--engine", EDITOR_GO_ENGINE, "--workers", "2", "--simulations", "300", "--jobs",
        "12", "--out", (folder / "grown.sgf").string(), "--log", log.string()};
    ASSERT_EQ(run(recorded), 0) << err.str();
    EXPECT_NE(out.str().find("log: " + log.string()), std::string::npos) << out.str();
    EXPECT_EQ(run(recorded), 1) << "a log holds one run";
    EXPECT_NE(err.str().find("exists"), std::string::npos) << err.str();

    // Every job is answered from the log: the same nodes with the same
    // statistics and comments, in a fresh process-free replay.
    ASSERT_EQ(replay({log.string(), "--out", (folder / "replayed.sgf").string()}), 0) << err.str();
    // For these 12 jobs the log holds 24 rows, and the replay uses all of them.
    EXPECT_NE(out.str().find("finished\nrows: 24 of 24\n"), std::string::npos) << out.str();
    const std::string grown = withoutRunningTime(folder / "grown.sgf");
    EXPECT_EQ(countOf(grown, "Receive Job"), 12u);
    // Only the running-time line may differ between the recorded and the replayed record.
    EXPECT_EQ(withoutRunningTime(folder / "replayed.sgf"), grown);

    // The third new node: the record then holds three answers, and the
    // node the replay names got the log's third one.
    ASSERT_EQ(replay({log.string(), "--until", "next(3)", "--out", (folder / "part.sgf").string()}), 0)
        << err.str();
    const std::string summary = out.str();
    const std::string prefix = "stopped at: ";
    // rfind from position 0 is a starts-with test: the summary must begin with the prefix.
    ASSERT_EQ(summary.rfind(prefix, 0), 0u) << summary;
    // The node path runs up to the end of the first line.
    const std::string path = summary.substr(prefix.size(), summary.find('\n') - prefix.size());
    std::optional<std::string> part = readWholeFile(folder / "part.sgf");
    ASSERT_TRUE(part);
    EXPECT_EQ(countOf(*part, "Receive Job"), 3u);
    TreeRoot tree = createRoot();
    GoSgfParser parser;
    ASSERT_TRUE(parser.parseSgf(*part, tree.get()));
    std::string error;
    // The path is resolved in the partial record, parsed afresh.
    BaseNode* node = findNodeByPath(tree.get(), path, error);
    ASSERT_TRUE(node) << error;
    SQLiteAdaptor tables;
    ASSERT_EQ(tables.connect(log.string(), "", "", "", 0), 0);
    // Answer rows are those with IsDispatch = 0; OFFSET 2 in LogId order gives the third.
    ASSERT_EQ(
        tables.query("SELECT JobId FROM JobLog WHERE IsDispatch = 0 ORDER BY LogId LIMIT 1 OFFSET 2;"), 0);
    ASSERT_TRUE(tables.fetchRow());
    const std::string thirdAnswer = "Receive Job " + std::to_string(tables.getInt(0)) + ":";
    tables.freeResult();
    EXPECT_NE(std::string(node->comment.view()).find(thirdAnswer), std::string::npos)
        << path << ": " << node->comment.view();

    // Conditions that cannot be evaluated and logs that are not logs are
    // refused with a message.
    EXPECT_EQ(replay({log.string(), "--until", "5 % 0", "--out", (folder / "x.sgf").string()}), 2);
    EXPECT_NE(
        err.str().find(
            "\neditor-cli replay: the condition \"5 % 0\" cannot be evaluated: remainder by zero: 5 % 0\n"),
        std::string::npos)
        << err.str();
    EXPECT_EQ(replay({record.string(), "--out", (folder / "x.sgf").string()}), 1);
    EXPECT_NE(err.str().find("is not a replay log"), std::string::npos) << err.str();
    // The rebuilt record never replaces a log, nor a recorded run's record its log.
    EXPECT_EQ(replay({log.string(), "--out", log.string()}), 2);
    EXPECT_EQ(replay({record.string()}), 2) << "the default record of x.sgf is x.sgf itself";
    EXPECT_NE(err.str().find("would replace the log"), std::string::npos) << err.str();
    // The last four entries of recorded are --out, its path, --log and its path; here both paths
    // become same.s3db.
    std::vector<std::string> sameFile = recorded;
    sameFile.back() = (folder / "same.s3db").string();
    sameFile[sameFile.size() - 3] = sameFile.back();
    EXPECT_EQ(run(sameFile), 2);
    EXPECT_NE(err.str().find("cannot be the same file"), std::string::npos) << err.str();
    // The record is untouched by all the refusals, and x.sgf was never made.
    EXPECT_EQ(readWholeFile(record), std::optional<std::string>("(;GM[1]SZ[7];B[dd];W[ce])"));
    EXPECT_FALSE(fs::exists(folder / "x.sgf"));

    // A replay starts from empty tables; a run that goes on from stored
    // moves could not be replayed.
    std::vector<std::string> goingOn = recorded;
    // Index 4 is the --db value: a file store this time.
    goingOn[4] = "sqlite:" + (folder / "tree.s3db").string();
    goingOn.back() = (folder / "on.s3db").string();
    // This first run drops the last two entries, --log and its path, and fills tree.s3db.
    ASSERT_EQ(run(std::vector(goingOn.begin(), goingOn.end() - 2)), 0) << err.str();
    // The same tables together with --log now fail, and no log file is made.
    EXPECT_EQ(run(goingOn), 1);
    EXPECT_NE(err.str().find("the tables already hold a search tree"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(folder / "on.s3db"));
}

// The answers a replay log holds so far; 0 while it has no table yet. Read
// only, and without settings of its own, while the run writes the log.
int resultRows(const fs::path& log)
{
    // Opened read-only through the plain SQLite API while the child writes; any failure leaves 0.
    sqlite3* database = nullptr;
    int rows = 0;
    if (sqlite3_open_v2(log.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(
                database, "SELECT COUNT(1) FROM JobLog WHERE IsDispatch = 0;", -1, &count, nullptr)
                == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        // sqlite3_finalize and sqlite3_close accept null, so both run whatever step failed.
        sqlite3_finalize(count);
    }
    sqlite3_close(database);
    return rows;
}

TEST_F(CliRunTest, ARecordingKilledMidRunReplaysUpToWhereItWasCut)
{
    ASSERT_TRUE(writeFileAtomically(record, "(;GM[1]SZ[7];B[dd];W[ce])"));
    const fs::path log = folder / "killed.s3db";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In this child both stdout and stderr go to /dev/null.
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(EDITOR_CLI, EDITOR_CLI, "run", record.c_str(), "--node", "1:B[dd] 2:W[ce]", "--db",
            "sqlite::memory:", "--engine", EDITOR_GO_ENGINE, "--workers", "2", "--simulations", "300",
            "--log", log.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Killed once a few results are in; the rows written so far stay.
    int results = 0;
    // Polls every 100 ms for at most 300 rounds, about 30 seconds, until six answers are in.
    for (int wait = 0; wait < 300 && results < 6; ++wait) {
        std::this_thread::sleep_for(100ms);
        results = resultRows(log);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // SIGKILL gives the run no chance to finish: the child must have died by the signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Counted again after death, since rows may have landed between the last poll and the kill.
    results = resultRows(log);
    ASSERT_GE(results, 6);

    ASSERT_EQ(replay({log.string(), "--out", (folder / "replayed.sgf").string()}), 0) << err.str();
    EXPECT_NE(out.str().find("finished\n"), std::string::npos) << out.str();
    std::optional<std::string> replayed = readWholeFile(folder / "replayed.sgf");
    ASSERT_TRUE(replayed);
    // Each answer in the cut log becomes one answer in the replayed record.
    EXPECT_EQ(countOf(*replayed, "Receive Job"), static_cast<std::size_t>(results));
}

} // namespace

namespace {

// The broker's half of a run: jl-broker with its accounts, and the run's
// arguments with --broker and --user in place of local workers.
class CliBrokerRunTest : public CliRunTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first: the folder and the record come from it.
        CliRunTest::SetUp();
        ::setenv("EDITOR_BROKER_PASSWORD", "s3cret-pw", 1);
    }
    void TearDown() override
    {
        ::unsetenv("EDITOR_BROKER_PASSWORD");
        // Removes the accounts file made for this fixture.
        fs::remove(accounts);
        CliRunTest::TearDown();
    }
    std::vector<std::string> brokerRun(int port)
    {
        return {record.string(), "--node", kForcedRoot, "--db", "sqlite::memory:", "--broker",
            "127.0.0.1:" + std::to_string(port), "--user", "alice", "--simulations", "300", "--out",
            (folder / "grown.sgf").string()};
    }

    std::string accounts = makeAccountsFile();
};

TEST_F(CliBrokerRunTest, ARunThroughJlBrokerEndsAsOneThroughLocalWorkers)
{
    // The broker runs the engine in two slots; the run connects to broker.port.
    BrokerProcess broker({"--accounts", accounts, "--engine", EDITOR_GO_ENGINE, "--slots", "2"});
    ASSERT_EQ(run(brokerRun(broker.port)), 0) << err.str();
    EXPECT_NE(out.str().find("finished\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("root: proven: White wins"), std::string::npos) << out.str();
    std::optional<std::string> grown = readWholeFile(folder / "grown.sgf");
    ASSERT_TRUE(grown);
    EXPECT_NE(grown->find("Receive Job 1: B["), std::string::npos);
    // The password set in SetUp must not show in the error stream.
    EXPECT_EQ(err.str().find("s3cret-pw"), std::string::npos);
}

TEST_F(CliBrokerRunTest, ARunThroughNatsWorkersEndsAsOneThroughLocalWorkers)
{
    const char* url = std::getenv("EDITOR_TEST_NATS_URL");
    if (!url)
        GTEST_SKIP() << "run through ./test.sh, which starts NATS and two workers";
    BrokerProcess broker({"--accounts", accounts, "--nats", url});
    ASSERT_EQ(run(brokerRun(broker.port)), 0) << err.str();
    EXPECT_NE(out.str().find("root: proven: White wins"), std::string::npos) << out.str();
}

TEST_F(CliBrokerRunTest, ABadLoginNoBrokerOrMixedOptionsEndTheRunBeforeItStarts)
{
    BrokerProcess broker({"--accounts", accounts, "--engine", EDITOR_GO_ENGINE});
    ::setenv("EDITOR_BROKER_PASSWORD", "wrong", 1);
    EXPECT_EQ(run(brokerRun(broker.port)), 1);
    EXPECT_NE(err.str().find("the broker refused the login of alice"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(folder / "grown.sgf"));

    ::setenv("EDITOR_BROKER_PASSWORD", "s3cret-pw", 1);
    // A loopback port on which no broker was started.
    const int nobody = freeLoopbackPort();
    EXPECT_EQ(run(brokerRun(nobody)), 1);
    EXPECT_NE(
        err.str().find("no connection to the broker 127.0.0.1:" + std::to_string(nobody)), std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(folder / "grown.sgf"));

    std::vector<std::string> mixed = brokerRun(broker.port);
    // --engine together with --broker is a usage error.
    mixed.insert(mixed.end(), {"--engine", EDITOR_GO_ENGINE});
    EXPECT_EQ(run(mixed), 2);
    std::vector<std::string> noUser = brokerRun(broker.port);
    // Entries 7 and 8 are --user and alice; without them the run is refused as usage.
    noUser.erase(noUser.begin() + 7, noUser.begin() + 9);
    EXPECT_EQ(run(noUser), 2);
    EXPECT_NE(err.str().find("--broker and --user go together"), std::string::npos) << err.str();
    // 70000 is above the highest TCP port, 65535, and is refused as usage.
    std::vector<std::string> badPort = brokerRun(70000);
    EXPECT_EQ(run(badPort), 2);
}

} // namespace
