// The stand-in broker's protocol, driven document by document with a
// scripted backend: what any client following the protocol relies on.
#include "jl-broker/Broker.h"

#include "broker-codec/BrokerXml.h"
#include "grid/ClientCommandFactory.h"
#include "grid/CommandBuilders.h"
#include "grid/CommandCodec.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace broker;

namespace {

// Models a single worker with id 1. start reports the job as assigned and doing before it returns,
// so the broker must handle those events during its own call. Later events are fired by the tests
// through events, which must be set before start.
class ScriptedBackend : public WorkerBackend {
public:
    void setEvents(WorkerBackendEvents& events) override { this->events = &events; }
    int freeSlots(const std::set<std::int32_t>& allowed) const override
    {
        // An empty allowed set means any worker; a set without worker 1 leaves no slot.
        return allowed.empty() || allowed.count(1) ? slots - static_cast<int>(running.size()) : 0;
    }
    bool start(JobKey key, const EngineWork& work, const std::set<std::int32_t>& allowed) override
    {
        // Refuses when every slot is busy, so the broker has to queue the job.
        if (freeSlots(allowed) <= 0)
            return false;
        running[key] = work.argument;
        ++started;
        events->onJobAssigned(key, 1);
        events->onJobDoing(key, 1);
        return true;
    }
    // Only records the key. The job stays in running until a test erases it and fires onJobAborted
    // itself.
    void abort(JobKey key) override { aborted.push_back(key); }
    void sendInput(JobKey key, const std::string& text) override { inputs[key] += text; }
    std::vector<WorkerState> workers() const override
    {
        // A worker that tells nothing about itself.
        WorkerState worker;
        worker.workerId = 1;
        worker.slots = slots;
        worker.busy = static_cast<std::int32_t>(running.size());
        for (const auto& [key, argument] : running)
            worker.jobs.push_back(key);
        return {worker};
    }

    // Ends the job with that argument.
    JobKey keyOf(const std::string& argument) const
    {
        // Linear search by argument text; returns 0 when no running job has that argument.
        for (const auto& [key, text] : running)
            if (text == argument)
                return key;
        return 0;
    }

    WorkerBackendEvents* events = nullptr;
    int slots = 1;
    int started = 0;
    std::map<JobKey, std::string> running;
    std::vector<JobKey> aborted;
    std::map<JobKey, std::string> inputs;
};

// Keeps every document per session, and checks each as a client would read it.
class RecordingOutput : public SessionOutput {
public:
    void send(int sessionId, std::string document) override
    {
        // Each document is parsed with a client factory, as a client would read it. Command names,
        // CIDs and texts are kept in arrival order for sequence checks.
        tarn::client::ClientCommandFactory factory;
        tarn::common::CommandPacket packet = tarn::common::parsePacket(document, factory);
        EXPECT_NE(packet.type, tarn::common::kUnknown) << "a client cannot read:\n" << document;
        commands[sessionId].push_back(std::string(factory.nameOf(packet.type)));
        cids[sessionId].push_back(packet.cid);
        documents[sessionId].push_back(document);
    }
    void close(int sessionId) override { closed.push_back(sessionId); }

    std::map<int, std::vector<std::string>> commands;
    std::map<int, std::vector<std::uint32_t>> cids;
    std::map<int, std::vector<std::string>> documents;
    std::vector<int> closed;
};

class BrokerTest : public ::testing::Test {
protected:
    // Two accounts: alice with pw and bob with pw2. The broker keeps references to the accounts,
    // backend and output. Those members are declared before broker, so they outlive it.
    BrokerTest()
    {
        std::string error;
        auto store = AccountStore::load(accountsFile, error);
        store->setPassword("alice", "pw", error);
        store->setPassword("bob", "pw2", error);
        accounts = std::make_unique<AccountStore>(std::move(*store));
        broker = std::make_unique<Broker>(*accounts, backend, output);
    }
    ~BrokerTest() override { std::filesystem::remove(accountsFile); }

    // What a client following the protocol sends, with its own counter.
    void clientSends(int session, tarn::common::CommandPacket packet)
    {
        // Each session has its own factory, so CIDs count per connection.
        broker->receive(session, tarn::common::serializePacket(packet, factories[session]));
    }
    tarn::client::ClientCommandFactory& factory(int session) { return factories[session]; }

    // Returns the UID from the first INIT_USER document of the session, or 0 when the login was
    // refused.
    std::int32_t login(int session, const std::string& name = "alice", const std::string& password = "pw")
    {
        broker->openSession(session, "127.0.0.1");
        clientSends(session, tarn::common::buildNewConnect(factory(session)));
        clientSends(session, tarn::client::buildNewUser(factory(session), name, password, ""));
        // The client numbers anew when it hears INIT_USER with CID 1.
        factory(session).resetCounter();
        for (const std::string& document : output.documents[session]) {
            std::optional<BrokerElement> root = parseBrokerXml(document);
            if (root && root->child("CMD")->text == "INIT_USER")
                return std::stoi(root->child("UID")->text);
        }
        return 0;
    }

    void submit(int session, std::int32_t uid, std::int32_t jid, const std::string& argument)
    {
        // Only uid, jid and the argument vary; the other fields are fixed.
        clientSends(session,
            tarn::client::buildJSubmit(
                factory(session), uid, jid, "engine", "1", 5, 1, true, "", "", argument));
    }

    std::filesystem::path accountsFile
        = std::filesystem::temp_directory_path() / ("broker-test-accounts-" + std::to_string(::getpid()));
    std::unique_ptr<AccountStore> accounts;
    ScriptedBackend backend;
    RecordingOutput output;
    std::unique_ptr<Broker> broker;
    std::map<int, tarn::client::ClientCommandFactory> factories;
};

using Commands = std::vector<std::string>;

TEST_F(BrokerTest, JNextComesOnlyAfterInitUserAndCidsRiseFromOne)
{
    // NEW_CONNECT gets no reply. The wrong password gets REJECT_USER, and JNEXT follows only after
    // INIT_USER.
    broker->openSession(1, "127.0.0.1");
    clientSends(1, tarn::common::buildNewConnect(factory(1)));
    EXPECT_TRUE(output.commands[1].empty());
    clientSends(1, tarn::client::buildNewUser(factory(1), "alice", "nope", ""));
    clientSends(1, tarn::client::buildNewUser(factory(1), "alice", "pw", ""));
    EXPECT_EQ(output.commands[1], (Commands {"REJECT_USER", "INIT_USER", "JNEXT"}));
    EXPECT_EQ(output.cids[1], (std::vector<std::uint32_t> {1, 2, 3}));

    // A second connection numbers from 1 again.
    login(2);
    EXPECT_EQ(output.commands[2], (Commands {"INIT_USER", "JNEXT"}));
    EXPECT_EQ(output.cids[2].front(), 1u);
}

TEST_F(BrokerTest, AJobIsAcknowledgedBeforeItIsAssignedAndRunsOnceWhenSentTwice)
{
    std::int32_t uid = login(1);
    submit(1, uid, 1, "answer");
    // The same jid sent twice starts one job. The second JSUBMIT_ACK, document 6, says the job was
    // already submitted.
    submit(1, uid, 1, "answer");
    EXPECT_EQ(backend.started, 1);
    JobKey key = backend.keyOf("answer");
    backend.events->onJobOutput(key, 1, "B[DC]\n");
    // Empty output still reaches the client as a JMSG.
    backend.events->onJobOutput(key, 1, "");
    // Erased before onJobFinished so the slot shows as free when the broker hears the job end.
    backend.running.erase(key);
    backend.events->onJobFinished(key, 1, 0.5, 0.25, 0);
    // With the one slot busy, one job may wait in the queue: a JNEXT follows
    // each JSUBMIT.
    EXPECT_EQ(output.commands[1],
        (Commands {"INIT_USER", "JNEXT", "JSUBMIT_ACK", "JASSIGNDONE", "JDOING", "JNEXT", "JSUBMIT_ACK",
            "JNEXT", "JMSG", "JMSG", "JDONE"}));
    EXPECT_NE(output.documents[1][6].find("Job already submitted."), std::string::npos);
    // Document 10 is JDONE; its time is printed with three decimals, 0.5 giving "0.500".
    EXPECT_NE(output.documents[1][10].find("<STIME>0.500</STIME>"), std::string::npos);
}

TEST_F(BrokerTest, EveryRequiredFieldHasTextEvenWhenTheBackendTellsNothing)
{
    std::int32_t uid = login(1);
    backend.slots = 2;
    submit(1, uid, 1, "one");
    clientSends(1, tarn::client::buildAskInfo(factory(1), uid));
    // Empty texts and an unknown key 0 must still give documents a client can parse, which
    // RecordingOutput checks on each send.
    backend.events->onJobFailed(backend.keyOf("one"), 1, "");
    backend.events->onJobDropped(0, 1, "");
    ASSERT_GE(output.commands[1].size(), 5u);
    EXPECT_NE(
        std::find(output.commands[1].begin(), output.commands[1].end(), "WINFO"), output.commands[1].end());
    EXPECT_NE(
        std::find(output.commands[1].begin(), output.commands[1].end(), "JFAIL"), output.commands[1].end());
}

TEST_F(BrokerTest, RequestsForAnotherUserAreIgnoredAndJobsEndWithTheirSession)
{
    std::int32_t alice = login(1);
    std::int32_t bob = login(2, "bob", "pw2");
    ASSERT_NE(alice, bob);
    // Three slots, so any job the broker accepts starts at once.
    backend.slots = 3;
    // Session 1 submitting under bob's uid starts nothing, and its input for bob does not reach
    // bob's running job.
    submit(1, bob, 1, "stolen");
    EXPECT_EQ(backend.started, 0);
    submit(1, alice, 1, "running");
    submit(2, bob, 1, "bob's");
    clientSends(1, tarn::common::buildJIn(factory(1), alice, 1, "move\n"));
    clientSends(1, tarn::common::buildJIn(factory(1), bob, 1, "not yours\n"));
    EXPECT_EQ(backend.inputs[backend.keyOf("running")], "move\n");
    EXPECT_EQ(backend.inputs[backend.keyOf("bob's")], "");

    JobKey running = backend.keyOf("running");
    // Closing a session aborts its running jobs. Once the backend reports the abort, only bob's
    // job stays known.
    broker->closeSession(1);
    EXPECT_EQ(backend.aborted, (std::vector<JobKey> {running}));
    // Its end reaches nobody; bob's session goes on.
    backend.running.erase(running);
    backend.events->onJobAborted(running, 1);
    EXPECT_EQ(broker->knownJobs(), 1u);
}

TEST_F(BrokerTest, AbortsAreAnsweredForQueuedRunningAndUnknownJobs)
{
    std::int32_t uid = login(1);
    // With the default single slot, the second job waits in the queue.
    submit(1, uid, 1, "running");
    submit(1, uid, 2, "queued");
    EXPECT_EQ(broker->queuedJobs(), 1u);
    // Aborting a queued job is answered at once with 001 and an unknown job with 002. The running
    // job's 001 waits until the backend reports the abort, which gives the ack order 2, 9, 1.
    clientSends(1, tarn::common::buildJAbort(factory(1), uid, 2));
    clientSends(1, tarn::common::buildJAbort(factory(1), uid, 1));
    clientSends(1, tarn::common::buildJAbort(factory(1), uid, 9));
    EXPECT_EQ(broker->queuedJobs(), 0u);
    EXPECT_EQ(backend.aborted.size(), 1u);
    backend.running.clear();
    backend.events->onJobAborted(backend.aborted[0], 1);
    std::vector<std::string> acks;
    for (const std::string& document : output.documents[1])
        if (document.find("JABORT_ACK") != std::string::npos)
            acks.push_back(parseBrokerXml(document)->child("JID")->text + " "
                + parseBrokerXml(document)->child("CODE")->text);
    EXPECT_EQ(acks, (std::vector<std::string> {"2 001", "9 002", "1 001"}));
}

TEST_F(BrokerTest, RepeatedFailedLoginsCloseTheConnection)
{
    broker->openSession(1, "127.0.0.1");
    // Wrong passwords up to kMaxFailedLogins close the connection. No document sent back may
    // contain a guessed password.
    for (int i = 0; i < Broker::kMaxFailedLogins; ++i)
        clientSends(1, tarn::client::buildNewUser(factory(1), "alice", "guess" + std::to_string(i), ""));
    EXPECT_EQ(output.closed, (std::vector<int> {1}));
    for (const std::string& document : output.documents[1])
        EXPECT_EQ(document.find("guess"), std::string::npos);
}

} // namespace
