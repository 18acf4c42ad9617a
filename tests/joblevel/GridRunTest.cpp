// The job-level search through the grid client and the stand-in broker with
// the real engine: on local engine processes, on two NATS workers (the ones
// ./test.sh starts, EDITOR_TEST_NATS_URL), and with the broker killed and
// started again in the middle of the run.
#include "SearchFixture.h"
#include "grid/EditorBrokerAgent.h"
#include "grid/PollEventLoop.h"
#include "grid/net/ChildProcess.h"
#include "joblevel/framework/TreeLinks.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace job_level {
namespace {

using namespace std::chrono_literals;

class SilentHost : public BrokerAgentHost {
public:
    void showMessage(const std::string& caption, const std::string& text) override
    {
        ADD_FAILURE() << caption << ": " << text;
    }
    void repaintMainWindow() override { }
    void setJobCounters(int, int) override { }
    void connectionStateChanged() override { }
};

// Black to move on a 7 x 7 board where White's group along the lower edge
// has two eyes, so the root is proven a White win (as in the local run).
MoveNode* forcedWhiteWin(SearchFixture& f)
{
    BaseNode* node = f.tree.root();
    const int blackX[] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4};
    const int blackY[] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    const int whiteX[] = {0, 1, 2, 3, 4, 5, 6, 0, 2, 3, 4, 6};
    const int whiteY[] = {5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6};
    for (int i = 0; i < 12; ++i) {
        node = TestTree::play(node, 0, blackX[i], blackY[i]);
        node = TestTree::play(node, 1, whiteX[i], whiteY[i]);
    }
    return static_cast<MoveNode*>(node);
}

class GridRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        ASSERT_TRUE(f.open(JobLevelBackend {"SQLiteMemory", StorageMode::SQLite, true}, reason)) << reason;
        f.settings.go.simulations = 500;
        agent.setEventListener(&f.middleware);
        agent.setAutoReconnect(200ms);
    }
    void TearDown() override { std::filesystem::remove(accounts); }

    void login(int port)
    {
        agent.connectTo("127.0.0.1", static_cast<std::uint16_t>(port));
        agent.login("alice", "s3cret-pw", "");
        ASSERT_TRUE(runUntil([&] { return agent.loggedIn(); }, 20s));
    }

    bool runUntil(const std::function<bool()>& done, std::chrono::seconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < until)
            loop.runOnce(200ms);
        return done();
    }

    // What a finished run leaves: the root proven for White, no visit in
    // flight in the tables, no write lost, no job mark in the tree.
    void expectProvenAndSettled(MoveNode* root)
    {
        EXPECT_EQ(f.position(root, "WinValue"), 2) << "White wins";
        expectSettled(root);
    }
    void expectSettled(MoveNode* root)
    {
        EXPECT_FALSE(framework::childPositions(root).empty());
        EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves WHERE JobCount != 0;"), 0);
        EXPECT_EQ(f.count("SELECT COUNT(1) FROM Positions WHERE IsRunningJob != 0;"), 0);
        EXPECT_EQ(f.search->handler().lostWrites(), 0u);
        EXPECT_EQ(f.tree.root()->jobMarkCount, 0);
    }

    SearchFixture f;
    std::string accounts = makeAccountsFile();
    PollEventLoop loop;
    SilentHost host;
    EditorBrokerAgent agent {loop, host};
};

TEST_F(GridRunTest, TheEngineProvesAForcedPositionThroughJlBroker)
{
    BrokerProcess broker({"--accounts", accounts, "--engine", EDITOR_GO_ENGINE, "--slots", "2"});
    login(broker.port);
    MoveNode* root = forcedWhiteWin(f);
    f.start(root, &agent);
    ASSERT_TRUE(runUntil([&] { return f.middleware.isFinalized(); }, 300s));
    expectProvenAndSettled(root);
}

TEST_F(GridRunTest, TheEngineProvesAForcedPositionThroughNatsWorkers)
{
    const char* url = std::getenv("EDITOR_TEST_NATS_URL");
    if (!url)
        GTEST_SKIP() << "run through ./test.sh, which starts NATS and two workers";
    BrokerProcess broker({"--accounts", accounts, "--nats", url});
    login(broker.port);
    MoveNode* root = forcedWhiteWin(f);
    f.start(root, &agent);
    ASSERT_TRUE(runUntil([&] { return f.middleware.isFinalized(); }, 300s));
    expectProvenAndSettled(root);
}

TEST_F(GridRunTest, ABrokerKilledAndStartedAgainLosesNothingOfTheRun)
{
    // An open position and a job limit: the run cannot end before the
    // broker dies, whatever answers were on their way.
    const int jobLimit = 16;
    f.settings.bfs.jobLimit = jobLimit;
    auto broker = std::make_unique<BrokerProcess>(
        std::vector<std::string> {"--accounts", accounts, "--engine", EDITOR_GO_ENGINE, "--slots", "2"});
    const int port = broker->port;
    login(port);
    MoveNode* root = f.threeMoves();
    f.start(root, &agent);
    // Killed once a result has grown the tree and another job is out.
    ASSERT_TRUE(runUntil(
        [&] { return f.middleware.nodeCounter() >= 1 && f.middleware.outstandingJobs() > 0; }, 120s));
    broker->process.stop(true);
    ASSERT_TRUE(runUntil([&] { return !agent.loggedIn(); }, 20s));
    // The jobs that were out were reported dropped: the search waits only for
    // jobs it has submitted since, which the grid client keeps for the next
    // connection.
    EXPECT_EQ(f.middleware.outstandingJobs(), agent.jobManager().jobs().size());
    for (const auto& [jobId, job] : agent.jobManager().jobs())
        EXPECT_EQ(job.state, tarn::client::kJobWaiting);
    EXPECT_FALSE(f.middleware.isFinalized());

    broker = std::make_unique<BrokerProcess>(
        std::vector<std::string> {"--accounts", accounts, "--engine", EDITOR_GO_ENGINE, "--slots", "2"},
        port);
    ASSERT_EQ(broker->port, port);
    ASSERT_TRUE(runUntil([&] { return f.middleware.isFinalized(); }, 300s));
    EXPECT_EQ(f.search->algorithm().jobsSubmitted(), jobLimit);
    expectSettled(root);
}

} // namespace
} // namespace job_level
