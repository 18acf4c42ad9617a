// The editor's broker agent against jl-broker handing jobs to two jl-worker
// processes through a NATS server, all on loopback.
#include "grid/net/AgentFixture.h"
#include "grid/net/ChildProcess.h"

#include <filesystem>
#include <set>
#include <thread>

using namespace tarn::client;

namespace {

// Debian's nats-server, which the scripts install.
constexpr const char* kNatsServer = "/usr/sbin/nats-server";

// Each test gets a NATS server on a free loopback port, two jl-workers with two slots each, a
// broker reaching them over NATS, and an agent logged in to that broker.
class NatsWorkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(kNatsServer)) << "nats-server is not installed";
        // The port is only known to be free at this moment; the server takes it just afterwards.
        int natsPort = freeLoopbackPort();
        url = "nats://127.0.0.1:" + std::to_string(natsPort);
        nats = std::make_unique<ChildProcess>(
            kNatsServer, std::vector<std::string> {"-a", "127.0.0.1", "-p", std::to_string(natsPort)});
        // The server is up once it takes a connection.
        for (int i = 0; i < 100 && !workers.size(); ++i) {
            // The first worker doubles as the probe. A worker that prints a line within 2 seconds
            // shows the server accepts connections. A worker that does not is killed, and a new
            // one is tried after 100 ms, up to 100 times.
            auto worker = std::make_unique<ChildProcess>(
                JL_WORKER, std::vector<std::string> {"--nats", url, "--engine", FAKE_ENGINE, "--slots", "2"});
            if (worker->readLine(std::chrono::seconds(2))) {
                workers.push_back(std::move(worker));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_EQ(workers.size(), 1u) << "no NATS server at " << url;
        // The second worker starts only after the server is known to be up, so a single readLine
        // check is enough.
        workers.push_back(startWorker());
        // accounts was filled by its member initializer before SetUp ran.
        broker = std::make_unique<BrokerProcess>(
            std::vector<std::string> {"--accounts", accounts, "--nats", url});
        ASSERT_GT(broker->port, 0);
        agent.setEventListener(&listener);
        agent.connectTo("127.0.0.1", static_cast<std::uint16_t>(broker->port));
        ASSERT_EQ(agent.login("alice", "s3cret-pw", ""), 0);
        ASSERT_TRUE(waitFor([&] { return agent.loggedIn(); }));
    }

    // Teardown runs from the top down: the broker first, then the workers, then the NATS server
    // they all connect to.
    void TearDown() override
    {
        broker.reset();
        workers.clear();
        nats.reset();
        std::filesystem::remove(accounts);
    }

    // The worker is returned even if no line came; only the EXPECT records that failure.
    std::unique_ptr<ChildProcess> startWorker()
    {
        auto worker = std::make_unique<ChildProcess>(
            JL_WORKER, std::vector<std::string> {"--nats", url, "--engine", FAKE_ENGINE, "--slots", "2"});
        EXPECT_TRUE(worker->readLine());
        return worker;
    }

    bool waitFor(
        const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        return runUntil(loop, done, timeout);
    }

    // Runs jl-broker adduser while the fixture is being built, before SetUp.
    std::string accounts = makeAccountsFile();
    std::string url;
    std::unique_ptr<ChildProcess> nats;
    std::vector<std::unique_ptr<ChildProcess>> workers;
    std::unique_ptr<BrokerProcess> broker;
    GridLogCapture log;
    PollEventLoop loop;
    RecordingHost host;
    RecordingListener listener;
    EditorBrokerAgent agent {loop, host};
};

// Eight 0.2-second jobs on two workers with two slots each. Each "done" event ends with the
// worker's id. Both workers must appear, and each job must send exactly one "slept 0.2" message.
TEST_F(NatsWorkersTest, JobsRunOnBothWorkersWhichTheWorkerListShows)
{
    ASSERT_TRUE(waitFor([&] { return agent.workerManager().workers().size() == 2; }));
    for (const WorkerInfo& worker : agent.workerManager().workers())
        EXPECT_EQ(worker.coreNumber, 2);
    constexpr int kJobs = 8;
    for (int i = 0; i < kJobs; ++i)
        agent.submitJob(testJob("sleep 0.2"));
    ASSERT_TRUE(waitFor([&] {
        int done = 0;
        for (const auto& [jobId, job] : agent.jobManager().jobs())
            done += job.state == kJobDone;
        return done == kJobs;
    }));
    std::set<std::string> workersSeen;
    int messages = 0;
    for (const std::string& event : listener.events) {
        if (event.rfind("done ", 0) == 0)
            workersSeen.insert(event.substr(event.rfind(' ') + 1));
        messages += event.find("slept 0.2") != std::string::npos;
    }
    EXPECT_EQ(messages, kJobs);
    EXPECT_EQ(workersSeen.size(), 2u);
}

// Job ids follow submit order, so the input job is 2, as in the expected message.
TEST_F(NatsWorkersTest, AbortAndInputReachTheWorkersEngine)
{
    std::int32_t sleeping = agent.submitJob(testJob("sleep 30"));
    std::int32_t interactive = agent.submitJob(testJob("input"));
    ASSERT_TRUE(waitFor([&] {
        return agent.jobManager().find(sleeping)->state == kJobDoing
            && agent.jobManager().find(interactive)->state == kJobDoing;
    }));
    agent.sendJobinput(interactive, "through nats\n");
    agent.abortJob(sleeping);
    ASSERT_TRUE(waitFor([&] {
        return agent.jobManager().find(sleeping)->state == kJobAbort
            && agent.jobManager().find(interactive)->state == kJobDone;
    }));
    EXPECT_NE(std::find(listener.events.begin(), listener.events.end(), "message 2 input: through nats"),
        listener.events.end());
}

// Four 30-second jobs fill all four slots. Killing one worker must bring exactly two dropped
// events, and the worker list must shrink to one.
TEST_F(NatsWorkersTest, ALostWorkersJobsAreDroppedAndItLeavesTheList)
{
    ASSERT_TRUE(waitFor([&] { return agent.workerManager().workers().size() == 2; }));
    for (int i = 0; i < 4; ++i)
        agent.submitJob(testJob("sleep 30"));
    ASSERT_TRUE(waitFor([&] { return agent.jobManager().doingCount() == 4; }));
    // SIGKILL gives the worker no chance to exit in an orderly way.
    workers[0]->stop(true);
    ASSERT_TRUE(waitFor([&] {
        return std::count_if(listener.events.begin(), listener.events.end(), [](const std::string& event) {
            return event.rfind("dropped", 0) == 0;
        }) == 2;
    }));
    ASSERT_TRUE(waitFor([&] { return agent.workerManager().workers().size() == 1; }));
}

} // namespace
