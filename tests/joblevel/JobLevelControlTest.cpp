/*
 * Drives JobLevelControl through a Go document that is opened from SGF text written into a
 * temporary folder. The tests run the search until the root is proven, bring the stored tree back
 * from its database, stop or empty the document mid-run, step the search by hand from a results
 * file, and answer the auto-login questions raised by records that name a database. ControlFixture
 * wires the document, the fake hosts, the event loop, the middleware and the control together,
 * with every file kept inside the folder. Tests issue commands and then pump the loop until the
 * run ends. The fake host records each question and hands back the answers queued in it.
 */
#include "joblevel/JobLevelControl.h"

#include "config/GoMctsIni.h"
#include "config/IniSettings.h"
#include "config/MySqlIni.h"
#include "config/SingleThreadIni.h"
#include "db/FakeDatabaseHost.h"
#include "document/GoEditorDoc.h"
#include "grid/PollEventLoop.h"
#include "joblevel/CommandIds.h"
#include "joblevel/framework/Middleware.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "support/FakeDocumentHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace job_level {
namespace {

using namespace std::chrono_literals;

// Builds one SGF move node from zero-based coordinates; colour 'B' at x 3, y 3 gives ";B[dd]".
// Only x and y from 0 to 25 map to a letter.
std::string sgfMove(char colour, int x, int y)
{
    return std::string(";") + colour + "[" + static_cast<char>('a' + x) + static_cast<char>('a' + y) + "]";
}

// Black to move on a 7 x 7 board where White's group along the lower edge
// has two eyes: Black cannot own the 49 points komi 48.5 asks for, so the
// last move is proven a White win.
std::string forcedWhiteWinRecord(const std::string& rootProperties = "")
{
    // Extra root properties go into the record's first node, which is where the auto-login cases
    // place their database tags.
    std::string text = "(;GM[1]FF[4]SZ[7]" + rootProperties;
    const int whiteLower[] = {0, 2, 3, 4, 6};
    for (int i = 0; i < 12; ++i) {
        // For i from 0 to 6 Black fills row 0 and White fills row 5. For i from 7 to 11 Black
        // takes row 1 at x 0–4 and White takes row 6 at 0, 2, 3, 4 and 6, leaving 1 and 5 open as
        // the eyes. The record ends with White's twelfth move, twenty-four moves in all.
        text += i < 7 ? sgfMove('B', i, 0) : sgfMove('B', i - 7, 1);
        text += i < 7 ? sgfMove('W', i, 5) : sgfMove('W', whiteLower[i - 7], 6);
    }
    return text + ")";
}

BaseNode* lastMove(BaseNode* node)
{
    // Follows only down links, so the result is the end of the main line.
    while (node->down)
        node = node->down;
    return node;
}

std::string firstValue(BaseNode* node, const char* id)
{
    const std::vector<std::string>* values = tagValues(node, id);
    return values && !values->empty() ? values->front() : std::string("<none>");
}

// The Go document with its run control on a settings folder of its own:
// nothing configured but the engine and where the files go.
class ControlFixture : public testing::Test {
protected:
    ControlFixture()
    {
        goMctsIni().blackSimulationTimes = 500;
        // The host is detached in the destructor because it is declared after the document and is
        // therefore destroyed before it.
        document.setHost(&host);
    }
    ~ControlFixture() override { document.setHost(nullptr); }

    JobLevelControl::Environment environment() const
    {
        JobLevelControl::Environment env;
        env.engine = EDITOR_GO_ENGINE;
        env.workers = 2;
        env.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
        env.sqliteFile = folder.path() / "JobLevel.s3db";
        env.workFolder = folder.path();
        // A short progress interval lets the status panes catch up within one extra loop turn.
        env.progressInterval = 50ms;
        return env;
    }

    bool open(const std::string& name, const std::string& text)
    {
        folder.write(name, text);
        return document.openDocument(folder.path() / name);
    }

    // Runs the loop until the run ends; false after the time limit.
    bool waitForEnd(std::chrono::seconds limit = 300s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        // Each turn waits at most 200 ms for events, so the limit is overshot by at most about one
        // turn.
        while (control->isRunning() && std::chrono::steady_clock::now() < until)
            loop.runOnce(200ms);
        // The status panes follow at the next progress tick.
        loop.runOnce(200ms);
        return !control->isRunning();
    }

    // Declaration order matters: the folder must exist before the settings and environment() read
    // its path, and the control is built last because it holds references to the document,
    // middleware, loop and database host.
    TempFolder folder;
    IniSettings settings {folder.path()};
    GoSgfParser parser;
    GoSgfSerializer serializer;
    GoEditorDoc document {parser, serializer};
    FakeDocumentHost host;
    FakeDatabaseHost databaseHost;
    PollEventLoop loop;
    framework::Middleware middleware;
    std::unique_ptr<JobLevelControl> control
        = std::make_unique<JobLevelControl>(document, middleware, loop, databaseHost, environment());
};

TEST_F(ControlFixture, ARunWithNothingConfiguredProvesItsRootAndTheRecordReconnects)
{
    ASSERT_TRUE(singleThreadIni().enableSingleThread) << "the probe is on by default";
    ASSERT_TRUE(open("forced.sgf", forcedWhiteWinRecord()));
    BaseNode* root = lastMove(document.root());
    // The run starts from the current node, so the last move is made current first.
    document.goToNode(root, true, false);
    EXPECT_EQ(control->storageMode(), StorageMode::SQLite);
    ASSERT_TRUE(control->commands().state(CommandId::kRunJobLevel).enabled);

    ASSERT_TRUE(control->commands().execute(CommandId::kRunJobLevel));
    // While the run is going, Run is disabled and Pause is offered.
    EXPECT_FALSE(control->commands().state(CommandId::kRunJobLevel).enabled) << "while it runs";
    EXPECT_TRUE(control->commands().state(CommandId::kPauseJobLevel).enabled);
    ASSERT_TRUE(waitForEnd());

    const JobLevelControl::Progress progress = control->progress();
    // A root value of 2 is a White win, matching the WinValue checked in the tables.
    EXPECT_EQ(progress.rootValue, 2) << "White wins";
    EXPECT_GT(progress.jobsSubmitted, 0);
    EXPECT_EQ(progress.jobsRunning, 0);
    EXPECT_FALSE(framework::childPositions(root).empty()) << "the search grew the record";
    EXPECT_EQ(document.root()->jobMarkCount, 0);
    // The nodes the search added leave the document modified.
    EXPECT_TRUE(document.isModified());
    ASSERT_NE(control->singleThreadAdaptor(), nullptr) << "the run went through the probe";
    EXPECT_TRUE(control->singleThreadAdaptor()->probeCompleted());
    EXPECT_NE(host.pane(StatusBar::Go, 0).find("JL-MCTS finished"), std::string::npos);
    // The Basic pane shows no job still doing and the total that was submitted.
    EXPECT_EQ(
        host.pane(StatusBar::Basic, 0), "Doing#: 0 Total Jobs#: " + std::to_string(progress.jobsSubmitted));

    BranchNode* first = document.root();
    // The run stamps its algorithm and database onto the record's first node; port 0 goes with the
    // SQLite address. The file is compared with equivalent because its spelling may differ from
    // the folder path.
    EXPECT_EQ(firstValue(first, "JLALG"), "UCT");
    EXPECT_EQ(firstValue(first, "JLDBADDR"), JobLevelControl::kSQLiteAddress);
    EXPECT_EQ(firstValue(first, "JLDBPORT"), "0");
    const std::string file = firstValue(first, "JLDBNAME");
    EXPECT_TRUE(std::filesystem::equivalent(file, folder.path() / "JobLevel.s3db"));

    // Saved and opened again, the record offers its database.
    ASSERT_TRUE(document.saveAs(folder.path() / "grown.sgf"));
    host.questions.clear();
    // The single question on reopening is answered Yes, which leaves the control on the named file
    // with its database ready.
    host.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(document.openDocument(folder.path() / "grown.sgf"));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].caption, "Auto Login");
    EXPECT_EQ(host.questions[0].text, "Auto login to database?\n @ SQLite file: " + file);
    EXPECT_TRUE(std::filesystem::equivalent(control->sqliteFile(), file));
    EXPECT_TRUE(control->databaseReady());
}

TEST_F(ControlFixture, TheStoredTreeComesBackIntoARecordThatLacksIt)
{
    ASSERT_TRUE(open("forced.sgf", forcedWhiteWinRecord()));
    BaseNode* root = lastMove(document.root());
    document.goToNode(root, true, false);
    ASSERT_TRUE(control->runJobLevel());
    ASSERT_TRUE(waitForEnd());
    const std::size_t grown = framework::childPositions(root).size();
    ASSERT_GT(grown, 0u);

    // The record as it was, without the nodes of the run.
    host.answers = {MessageAnswer::No};
    ASSERT_TRUE(document.openDocument(folder.path() / "forced.sgf"));
    root = lastMove(document.root());
    document.goToNode(root, true, false);
    ASSERT_TRUE(framework::childPositions(root).empty());
    // Pane 1 stays empty until a node is loaded or described.
    EXPECT_EQ(host.pane(StatusBar::Go, 1), "") << "no search is asked before one is needed";
    ASSERT_TRUE(control->commands().state(CommandId::kMySqlLoadSubtree).enabled);

    // Loading the subtree brings back every child the run grew, and pane 1 then describes the node
    // with its stored counts and value.
    ASSERT_TRUE(control->commands().execute(CommandId::kMySqlLoadSubtree));
    EXPECT_EQ(document.current(), root) << "the place is kept";
    EXPECT_EQ(framework::childPositions(root).size(), grown);
    EXPECT_TRUE(document.isModified());
    const std::string described = host.pane(StatusBar::Go, 1);
    EXPECT_NE(described.find("MoveCount: "), std::string::npos) << described;
    EXPECT_NE(described.find("WinValue: 2"), std::string::npos) << "proven for White: " << described;

    // One level: the best child becomes the current node.
    host.answers = {MessageAnswer::No};
    ASSERT_TRUE(document.openDocument(folder.path() / "forced.sgf"));
    root = lastMove(document.root());
    document.goToNode(root, true, false);
    ASSERT_TRUE(control->commands().execute(CommandId::kMySqlLoadChildren));
    ASSERT_EQ(framework::childPositions(root).size(), grown);
    EXPECT_EQ(document.current(), framework::childPositions(root).front());
    EXPECT_NE(host.pane(StatusBar::Go, 1).find("MoveCount: "), std::string::npos);

    // The tables are there: nothing to ask, and the rows stay.
    host.questions.clear();
    // Initialising tables that already exist raises only the ready message and keeps their rows,
    // which loadChildren then finds again.
    ASSERT_TRUE(control->initializeTables());
    ASSERT_EQ(host.questions.size(), 1u) << "no MySQL database to flush";
    EXPECT_EQ(host.questions[0].text, "The job-level tables are ready.\nDB type: No Cache SQLite in disk");
    document.goToNode(root, true, false);
    ASSERT_TRUE(control->loadChildren());
    EXPECT_EQ(framework::childPositions(root).size(), grown);
}

TEST_F(ControlFixture, EmptyingTheDocumentMidRunWithdrawsEveryJob)
{
    // An open middle game: far from proven within the test.
    ASSERT_TRUE(open("open.sgf", "(;GM[1]FF[4]SZ[7];B[dd];W[cc];B[ec])"));
    BaseNode* root = lastMove(document.root());
    document.goToNode(root, true, false);
    ASSERT_TRUE(control->runJobLevel());
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Waits until at least two jobs are out; the second wait below reuses the same deadline.
    while (middleware.outstandingJobs() < 2 && std::chrono::steady_clock::now() < until)
        loop.runOnce(100ms);
    ASSERT_GE(middleware.outstandingJobs(), 2u);

    // Pause enables Resume; Stop then withdraws every outstanding job, clears the job marks and
    // writes the closing comment on the root.
    control->pause();
    EXPECT_TRUE(control->commands().state(CommandId::kResumeJobLevel).enabled);
    ASSERT_TRUE(control->commands().state(CommandId::kStopJobLevel).enabled);
    ASSERT_TRUE(control->commands().execute(CommandId::kStopJobLevel));
    EXPECT_FALSE(control->isRunning());
    EXPECT_FALSE(control->commands().state(CommandId::kStopJobLevel).enabled);
    EXPECT_EQ(middleware.outstandingJobs(), 0u);
    EXPECT_EQ(document.root()->jobMarkCount, 0) << "no job mark is left";
    EXPECT_NE(root->comment.str().find("Total running time is"), std::string::npos) << "finalised";

    // A second run, then New while it runs: nothing may reach the old nodes.
    ASSERT_TRUE(control->runJobLevel());
    while (middleware.outstandingJobs() < 2 && std::chrono::steady_clock::now() < until)
        loop.runOnce(100ms);
    host.answers = {MessageAnswer::No};
    // Making a new document during a run stops it and withdraws its jobs; the five loop turns give
    // late answers a chance to arrive, and the empty new root shows that none reached the old
    // nodes.
    ASSERT_TRUE(document.newDocument());
    EXPECT_FALSE(control->isRunning());
    EXPECT_EQ(middleware.outstandingJobs(), 0u);
    for (int i = 0; i < 5; ++i)
        loop.runOnce(100ms);
    EXPECT_EQ(document.root()->down, nullptr);
}

TEST_F(ControlFixture, TheSimulatorStepsTheSearchByHand)
{
    ASSERT_TRUE(open("open.sgf", "(;GM[1]FF[4]SZ[7];B[dd];W[cc];B[ec])"));
    BaseNode* root = lastMove(document.root());
    document.goToNode(root, true, false);
    // A block count of 1 with one result line, followed by a block count of 0, using CRLF line
    // ends.
    folder.write("results.txt", "1\r\nW[AA] WR[0.6] CWIN[0] LAST[0]\r\n0\r\n");
    // The first file dialog returns this path; the queue is then empty, so the next dialog is
    // cancelled.
    host.openFiles = {folder.path() / "results.txt"};
    // Drains the recorded questions as "caption|text" so that each check sees only new messages.
    auto messages = [this] {
        std::vector<std::string> texts;
        for (const auto& q : host.questions)
            texts.push_back(q.caption + "|" + q.text);
        host.questions.clear();
        return texts;
    };

    // A block of one result grows the record by one move and goes there.
    ASSERT_TRUE(control->commands().state(CommandId::kSimulateJobResults).enabled);
    ASSERT_TRUE(control->commands().execute(CommandId::kSimulateJobResults));
    EXPECT_EQ(host.openFileCaptions, std::vector<std::string> {"Simulate job results in files"});
    BaseNode* child = document.current();
    ASSERT_NE(child, root);
    EXPECT_EQ(child->up, root);
    // Colour 1 is White, as named by the W of the result line, playing after Black's last move.
    EXPECT_EQ(static_cast<MoveNode*>(child)->color, 1);
    EXPECT_EQ(root->jobMarkCount, 0) << "the simulated job was answered";
    // A block of none changes nothing; then the file is at its end.
    EXPECT_FALSE(control->simulateResultsFromFile());
    EXPECT_EQ(document.current(), child);
    EXPECT_TRUE(messages().empty());
    // The next read hits the end of the file and reports it once.
    EXPECT_FALSE(control->simulateResultsFromFile());
    EXPECT_EQ(messages(), std::vector<std::string> {"Finish!|End of file!"});
    EXPECT_FALSE(control->simulateResultsFromFile())
        << "the next command asks for a file again, and is cancelled";
    EXPECT_EQ(host.openFileCaptions.size(), 2u);

    // A selection without a job moves to the node a job would go to.
    ASSERT_TRUE(control->commands().execute(CommandId::kSimulateSelection));
    BaseNode* selected = document.current();
    EXPECT_FALSE(selected->jobMark);
    // A simulated job marks its node; a second one there is refused.
    ASSERT_TRUE(control->commands().execute(CommandId::kSimulateDispatch));
    EXPECT_TRUE(selected->jobMark);
    EXPECT_NE(selected->comment.str().find("Submit job "), std::string::npos) << selected->comment.str();
    EXPECT_TRUE(messages().empty());
    // A second dispatch to a node that already has a job mark fails with an error message.
    EXPECT_FALSE(control->simulateDispatch());
    EXPECT_EQ(messages(), std::vector<std::string> {"ERROR!|Dispatch fail!"});
}

// One record for the auto-login cases: the name becomes the test suffix, the properties go into
// the root, and the answers are queued before the file opens.
struct AutoLoginCase {
    const char* name;
    const char* properties;
    std::vector<MessageAnswer> answers;
    // The question asked, or "" for none; the message shown, or "" for none.
    const char* question;
    const char* message;
};

class AutoLogin : public ControlFixture, public testing::WithParamInterface<AutoLoginCase> { };

TEST_P(AutoLogin, ChangesNothingUnlessTheUserSaysYesToTheDatabaseItNames)
{
    const AutoLoginCase& c = GetParam();
    // Snapshots the MySQL settings so the test can show that the record changed none of them.
    const std::string address = mySqlIni().dbAddr;
    const int port = mySqlIni().dbPort;
    const std::string name = mySqlIni().dbName;
    host.answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_TRUE(open("named.sgf", forcedWhiteWinRecord(c.properties)));

    std::vector<std::string> questions;
    std::vector<std::string> messages;
    for (const auto& q : host.questions)
        (q.buttons == MessageButtons::YesNo ? questions : messages).push_back(q.text);
    EXPECT_EQ(questions, c.question[0] ? std::vector<std::string> {c.question} : std::vector<std::string> {});
    if (c.message[0]) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    } else {
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(mySqlIni().dbAddr, address);
    EXPECT_EQ(mySqlIni().dbPort, port);
    EXPECT_EQ(mySqlIni().dbName, name);
    // Whatever was answered, MySQL stays unconnected and the SQLite file stays the fixture's own.
    EXPECT_FALSE(control->mysql().isConnected());
    EXPECT_EQ(control->sqliteFile(), folder.path() / "JobLevel.s3db");
}

// The cases are a MySQL database and a SQLite file, each declined; a port that is not a number,
// which shows a message and asks nothing; and a record without JLALG, which asks nothing at all.
INSTANTIATE_TEST_SUITE_P(Records, AutoLogin,
    testing::Values(
        AutoLoginCase {"MySqlNo", "JLALG[UCT]JLDBADDR[db.example]JLDBPORT[3307]JLDBNAME[go7]",
            {MessageAnswer::No}, "Auto login to database?\n @ db.example:3307\n @ database: go7", ""},
        AutoLoginCase {"SQLiteNo", "JLALG[UCT]JLDBADDR[sqlite]JLDBPORT[0]JLDBNAME[/elsewhere/run.s3db]",
            {MessageAnswer::No}, "Auto login to database?\n @ SQLite file: /elsewhere/run.s3db", ""},
        AutoLoginCase {"PortNotANumber", "JLALG[UCT]JLDBADDR[db.example]JLDBPORT[33o7]JLDBNAME[go7]", {}, "",
            "The record's database port \"33o7\" is not a number"},
        AutoLoginCase {"NoRun", "JLDBADDR[db.example]JLDBPORT[3307]JLDBNAME[go7]", {}, "", ""}),
    [](const testing::TestParamInfo<AutoLoginCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace job_level
