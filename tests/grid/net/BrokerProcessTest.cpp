// The editor's broker agent against the stand-in broker jl-broker running
// jobs on local engine processes, over loopback TCP.
#include "grid/net/AgentFixture.h"
#include "grid/net/ChildProcess.h"

#include <deque>

using namespace tarn::client;

namespace {

// Each test starts its own broker process, so it can choose the slot count or restart the broker,
// while the fixture supplies the accounts file, loop, recording host and listener, and an agent
// bound to both.
class BrokerProcessTest : public ::testing::Test {
protected:
    // makeAccountsFile runs jl-broker adduser, so building the fixture throws if that command
    // prints no line.
    BrokerProcessTest()
        : accounts(makeAccountsFile())
    {
        // The restart test later swaps this listener for its own search.
        agent.setEventListener(&listener);
    }
    // Broker processes are locals of each test and are already killed and reaped by now, so only
    // the temporary accounts file is left to remove.
    ~BrokerProcessTest() override { std::filesystem::remove(accounts); }

    // The default is 20 seconds rather than runUntil's 10, because jobs here run on real engine
    // processes.
    bool waitFor(
        const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        return runUntil(loop, done, timeout);
    }

    // The ASSERTs return only from this helper. A login result of 0 does not mean success: the
    // first test gets 0 for a wrong password and sees the failure only as a host message.
    void connectAndLogin(int port, const std::string& password = "s3cret-pw")
    {
        agent.connectTo("127.0.0.1", static_cast<std::uint16_t>(port));
        ASSERT_TRUE(waitFor([&] { return agent.connected(); }));
        ASSERT_EQ(agent.login("alice", password, ""), 0);
    }

    std::string accounts;
    GridLogCapture log;
    PollEventLoop loop;
    RecordingHost host;
    RecordingListener listener;
    EditorBrokerAgent agent {loop, host};
};

// Matches whole event strings only, not prefixes.
bool has(const std::vector<std::string>& events, const std::string& event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

// A wrong password gives exactly one host message with error 002 and no listener event. The right
// password then logs in and brings an "available" event without adding a second message.
TEST_F(BrokerProcessTest, AccountsDecideTheLoginAndAJobRequestFollowsIt)
{
    BrokerProcess broker({"--accounts", accounts, "--engine", FAKE_ENGINE, "--slots", "2"});
    ASSERT_GT(broker.port, 0);
    connectAndLogin(broker.port, "wrong");
    ASSERT_TRUE(waitFor([&] { return !host.messages.empty(); }));
    EXPECT_EQ(host.messages[0],
        "Logging fails | Loggin fails. ErrorCode: 002, Message: Wrong user name or password.");
    EXPECT_TRUE(listener.events.empty());
    ASSERT_EQ(agent.login("alice", "s3cret-pw", ""), 0);
    ASSERT_TRUE(waitFor([&] { return agent.loggedIn() && has(listener.events, "available"); }));
    EXPECT_EQ(host.messages.size(), 1u);
}

// Four slots let all four jobs run at once: one answers, one fails, one is aborted while it
// sleeps, and one echoes its input.
TEST_F(BrokerProcessTest, JobsRunToDoneFailAbortAndTakeInput)
{
    BrokerProcess broker({"--accounts", accounts, "--engine", FAKE_ENGINE, "--slots", "4"});
    connectAndLogin(broker.port);
    std::int32_t answered = agent.submitJob(testJob("answer quick"));
    std::int32_t failing = agent.submitJob(testJob("fail now"));
    std::int32_t sleeping = agent.submitJob(testJob("sleep 30"));
    std::int32_t interactive = agent.submitJob(testJob("input"));
    // Input and abort are sent only once both target jobs are running, so neither can reach a job
    // that has not started.
    ASSERT_TRUE(waitFor([&] {
        return agent.jobManager().find(sleeping)->state == kJobDoing
            && agent.jobManager().find(interactive)->state == kJobDoing;
    }));
    EXPECT_EQ(agent.sendJobinput(interactive, "hello engine\n"), 0);
    EXPECT_EQ(agent.abortJob(sleeping), 0);
    ASSERT_TRUE(waitFor([&] {
        return agent.jobManager().find(answered)->state == kJobDone
            && agent.jobManager().find(failing)->state == kJobFail
            && agent.jobManager().find(sleeping)->state == kJobAbort
            && agent.jobManager().find(interactive)->state == kJobDone;
    }));
    // Job ids follow submit order: 1 answers, 2 fails, 3 sleeps, 4 takes input. In "done 1 1" and
    // "dropped 2 1" the second number is the worker, here the broker's only worker 1.
    EXPECT_TRUE(has(listener.events, "message 1 B[DC] WR[0.5] quick"));
    EXPECT_TRUE(has(listener.events, "done 1 1"));
    EXPECT_TRUE(has(listener.events, "dropped 2 1"));
    EXPECT_TRUE(has(listener.events, "message 4 input: hello engine"));
    // rfind(after, 0) == 0 is a prefix test, so no event of any kind may name the aborted job 3.
    for (const std::string& event : listener.events)
        for (const char* after : {"message 3", "done 3", "dropped 3"})
            EXPECT_NE(event.rfind(after, 0), 0u) << event;
    EXPECT_EQ(host.counters, "Doing#: 0 Total Jobs#: 2");
}

// The broker lists itself as a single worker with id 1, one core per slot and its own port.
// Selecting id 1 succeeds; selecting the unknown id 42 is answered with error 003 and leaves the
// selection at {1}.
TEST_F(BrokerProcessTest, TheWorkerListAndTheSelectionAreTheBrokers)
{
    BrokerProcess broker({"--accounts", accounts, "--engine", FAKE_ENGINE, "--slots", "3"});
    connectAndLogin(broker.port);
    ASSERT_TRUE(waitFor([&] { return agent.workerManager().workers().size() == 1; }));
    const WorkerInfo& worker = agent.workerManager().workers()[0];
    EXPECT_EQ(worker.workerId, 1);
    EXPECT_EQ(worker.coreNumber, 3);
    EXPECT_EQ(worker.brokerPort, std::to_string(broker.port));
    EXPECT_EQ(agent.selectWorker(std::vector<std::int32_t> {1}, 5, 3), 0);
    ASSERT_TRUE(waitFor([&] { return !host.messages.empty(); }));
    EXPECT_EQ(host.messages[0], "Worker Selection Result | ErrorCode: 001, Message: Workers selected.");
    EXPECT_EQ(agent.workerManager().selected(), (std::set<std::int32_t> {1}));
    // The return value is not checked here, because only the broker's reply message is under test.
    agent.selectWorker(std::vector<std::int32_t> {42}, 5, 3);
    ASSERT_TRUE(waitFor([&] { return host.messages.size() == 2; }));
    EXPECT_EQ(host.messages[1],
        "Worker Selection Result | ErrorCode: 003, Message: No such worker: the selection is unchanged.");
}

// A search in miniature: it submits its jobs when workers are free and
// submits a dropped job again, as the job-level search undoes a dispatch.
class ResubmittingSearch : public RecordingListener {
public:
    // Each work item carries its index ("sleep 0.3 0", "sleep 0.3 1", ...), so every finished
    // answer traces back to exactly one item and a duplicate can be detected.
    ResubmittingSearch(EditorBrokerAgent& agent, int jobs)
        : agent_(agent)
    {
        for (int i = 0; i < jobs; ++i)
            work_.push_back("sleep 0.3 " + std::to_string(i));
    }
    // Submits one job per available-worker event, taken from the front of the queue, and does
    // nothing once the queue is empty. It records the returned id so later events can find the
    // item.
    void onAvailableWorker() override
    {
        RecordingListener::onAvailableWorker();
        if (work_.empty())
            return;
        jobs_[agent_.submitJob(testJob(work_.front()))] = work_.front();
        work_.pop_front();
    }
    // Any message counts as the job finishing. jobs_.at throws for an id this search did not
    // submit.
    void onMessage(std::int32_t jobId, const std::string& message) override
    {
        RecordingListener::onMessage(jobId, message);
        finished.push_back(jobs_.at(jobId));
    }
    // The dropped item goes to the back of the queue and is submitted again on a later
    // available-worker event, such as the one after the broker comes back.
    void onJobDropped(std::int32_t jobId, std::int32_t workerId) override
    {
        RecordingListener::onJobDropped(jobId, workerId);
        ++drops;
        work_.push_back(jobs_.at(jobId));
    }

    std::vector<std::string> finished;
    int drops = 0;

private:
    EditorBrokerAgent& agent_;
    std::deque<std::string> work_;
    std::map<std::int32_t, std::string> jobs_;
};

// Twelve 0.3-second jobs run on three slots. The broker is SIGKILLed after at least three have
// finished while others are still running. A new broker is then started on the same port, and
// every item must finish exactly once.
TEST_F(BrokerProcessTest, ABrokerKilledAndRestartedMidRunLosesNoWork)
{
    constexpr int kJobs = 12;
    ResubmittingSearch search(agent, kJobs);
    agent.setEventListener(&search);
    agent.setAutoReconnect(std::chrono::milliseconds(100));
    auto broker = std::make_unique<BrokerProcess>(
        std::vector<std::string> {"--accounts", accounts, "--engine", FAKE_ENGINE, "--slots", "3"});
    // The port is kept so the restarted broker listens where the agent's auto-reconnect (every 100
    // ms) looks for it.
    int port = broker->port;
    connectAndLogin(port);
    ASSERT_TRUE(waitFor([&] { return search.finished.size() >= 3 && agent.jobManager().doingCount() > 0; }));
    broker->process.stop(true);
    // Losing the broker drops the running jobs, which the search queues again, and leaves the job
    // manager empty.
    ASSERT_TRUE(waitFor([&] { return !agent.loggedIn(); }));
    EXPECT_GT(search.drops, 0);
    EXPECT_TRUE(agent.jobManager().jobs().empty());

    // Passing the old port makes BrokerProcess listen there rather than on any free port. The same
    // accounts file still holds alice's password.
    broker = std::make_unique<BrokerProcess>(
        std::vector<std::string> {"--accounts", accounts, "--engine", FAKE_ENGINE, "--slots", "3"}, port);
    ASSERT_EQ(broker->port, port);
    ASSERT_TRUE(waitFor([&] { return search.finished.size() == kJobs; }, std::chrono::seconds(60)));
    std::sort(search.finished.begin(), search.finished.end());
    // After sorting, unique returning end() means no item finished twice. Together with the count
    // of 12, this means each item finished exactly once.
    EXPECT_EQ(std::unique(search.finished.begin(), search.finished.end()), search.finished.end());
    EXPECT_TRUE(agent.loggedIn());
}

} // namespace
