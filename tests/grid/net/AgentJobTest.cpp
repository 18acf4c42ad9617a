// Jobs and workers through the editor's broker agent over real TCP, against
// a broker played by the test.
#include "grid/net/AgentFixture.h"

using namespace tarn::client;

namespace {

TEST_F(AgentTest, JobsWaitForJNextAndGoOnePerRequest)
{
    connectAndLogin(7);
    // Job ids count up from 1 with each submit. Submitting alone sends nothing; jobs wait in the
    // queue for a JNEXT.
    EXPECT_EQ(agent.submitJob(testJob("a")), 1);
    EXPECT_EQ(agent.submitJob(testJob("b")), 2);
    EXPECT_EQ(agent.submitJob(testJob("c")), 3);
    // Runs the loop for 100 ms to show that no JSUBMIT leaves without a request from the broker.
    waitFor([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(broker.count("JSUBMIT"), 0u);
    for (const auto& [jobId, job] : agent.jobManager().jobs())
        EXPECT_EQ(job.state, kJobWaiting);
    // Jobs that are only waiting cause no counter update on the host.
    EXPECT_EQ(host.counters, "");

    // Each JNEXT takes exactly one job from the front of the queue, so two requests against three
    // jobs leave job 3 queued.
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 2; }));
    auto submitted = broker.requests<broker::JSubmitRequest>();
    EXPECT_EQ(submitted[0].jid, 1);
    EXPECT_EQ(submitted[0].argument, "a");
    EXPECT_EQ(submitted[0].appName, "jl-go-engine");
    EXPECT_EQ(submitted[0].uid, 7);
    EXPECT_EQ(submitted[1].jid, 2);
    EXPECT_EQ(agent.jobManager().submitQueue().size(), 1u);

    // A JNEXT that finds the queue empty leaves the wish; the next job goes at once.
    broker.send(broker::writeJNext(cid(), 7));
    // The first of these two takes job 3 and the second finds the queue empty. Every JNEXT still
    // raises one available event, four in all.
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return listener.events.size() == 4; }));
    EXPECT_TRUE(agent.nextJobWanted());
    // With the wish open, this submit goes out at once and uses the wish up.
    agent.submitJob(testJob("d"));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 4; }));
    EXPECT_FALSE(agent.nextJobWanted());
}

TEST_F(AgentTest, AJobsLifeToDoneReachesTheSearchInOrderAndKeepsTheCounters)
{
    connectAndLogin(7);
    // The argument travels as is, semicolons and brackets included.
    std::int32_t jobId = agent.submitJob(testJob("-mode jlmcts -conf_str PATH=;B[DD]"));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    broker.send(broker::writeJSubmitAck(cid(), 7, jobId, "001", "Job submitted."));
    ASSERT_TRUE(waitFor([&] { return agent.jobManager().find(jobId)->state == kJobSubmitDone; }));
    // An acknowledged but unassigned job counts toward the total but not as doing.
    EXPECT_EQ(host.counters, "Doing#: 0 Total Jobs#: 1");
    broker.send(broker::writeJAssignDone(cid(), 7, jobId));
    ASSERT_TRUE(waitFor([&] { return agent.jobManager().find(jobId)->state == kJobAssignDone; }));
    // Assignment moves the job into the doing count.
    EXPECT_EQ(host.counters, "Doing#: 1 Total Jobs#: 1");
    broker.send(broker::writeJDoing(cid(), 7, jobId, 3));
    // JDOING raises no event of its own. The search hears assigned, message and done, with the
    // available event coming from the JNEXT.
    broker.send(
        broker::writeJMsg(cid(), 7, jobId, 3, "B[DC] WR[0.4123] CWIN[0] LAST[0]\n", "jl-go-engine", "1.0"));
    broker.send(broker::writeJDone(cid(), 7, jobId, 3, "0.025", "0.020", "0.004"));
    ASSERT_TRUE(waitFor([&] { return agent.jobManager().find(jobId)->state == kJobDone; }));
    EXPECT_EQ(listener.events,
        (std::vector<std::string> {
            "available", "assigned 1", "message 1 B[DC] WR[0.4123] CWIN[0] LAST[0]\n", "done 1 3"}));
    // A finished job leaves both counts.
    EXPECT_EQ(host.counters, "Doing#: 0 Total Jobs#: 0");
}

TEST_F(AgentTest, FailedDroppedAndRefusedJobsReachTheSearchAsDrops)
{
    connectAndLogin(7);
    // Jobs 1 to 4, all sent out by the four JNEXTs below.
    for (int i = 0; i < 4; ++i)
        agent.submitJob(testJob("job " + std::to_string(i + 1)));
    for (int i = 0; i < 4; ++i)
        broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 4; }));
    // A refused acknowledgement reaches the search as dropped with worker 0, and the job leaves
    // the manager entirely.
    broker.send(broker::writeJSubmitAck(cid(), 7, 1, "002", "Refused."));
    // JFAIL and JDROP each reach the search as dropped, naming the worker.
    broker.send(broker::writeJFail(cid(), 7, 2, 5, "002", "exit status 2"));
    broker.send(broker::writeJDrop(cid(), 7, 3, 6, "003", "worker lost"));
    // A job that answered and then failed has ended after its answer.
    broker.send(broker::writeJMsg(cid(), 7, 4, 5, "B[AA]"));
    // Because job 4 already sent a message, this failure reaches the search as "done 4 5", while
    // its own state becomes kJobFail.
    broker.send(broker::writeJFail(cid(), 7, 4, 5, "002", "exit status 1"));
    // Late reports of a settled job change nothing for the search.
    broker.send(broker::writeJDrop(cid(), 7, 2, 5, "003", "again"));
    // JDONE for the already dropped job 3 raises no event but still sets its state to kJobDone,
    // which the wait below relies on.
    broker.send(broker::writeJDone(cid(), 7, 3, 6, "1", "1", "1"));
    ASSERT_TRUE(waitFor([&] { return agent.jobManager().find(3)->state == kJobDone; }));
    std::vector<std::string> expected {"available", "available", "available", "available", "dropped 1 0",
        "dropped 2 5", "dropped 3 6", "message 4 B[AA]", "done 4 5"};
    EXPECT_EQ(listener.events, expected);
    EXPECT_EQ(agent.jobManager().find(1), nullptr);
    EXPECT_EQ(agent.jobManager().find(4)->state, kJobFail);
}

TEST_F(AgentTest, AnAbortedJobSendsJAbortAndRaisesNothingMore)
{
    connectAndLogin(7);
    // Only the first job goes out; the second stays queued.
    std::int32_t running = agent.submitJob(testJob("long"));
    std::int32_t queued = agent.submitJob(testJob("queued"));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    // Aborting the sent job sends JABORT, while aborting the queued one only marks it, so exactly
    // one JABORT arrives.
    EXPECT_EQ(agent.abortJob(running), 0);
    EXPECT_EQ(agent.abortJob(queued), 0);
    ASSERT_TRUE(waitFor([&] { return broker.count("JABORT") == 1; }));
    EXPECT_EQ(broker.requests<broker::JAbortRequest>()[0].jid, running);
    EXPECT_EQ(agent.jobManager().find(queued)->state, kJobAbort);
    // Every later report for the aborted job is swallowed; only the JNEXT events reach the search.
    broker.send(broker::writeJAssignDone(cid(), 7, running));
    broker.send(broker::writeJMsg(cid(), 7, running, 1, "late"));
    broker.send(broker::writeJAbortAck(cid(), 7, running, 1, "001", "Job aborted."));
    // This JNEXT would otherwise take the queued job, but an aborted job is skipped and nothing is
    // submitted.
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return listener.events.size() == 2; }));
    EXPECT_EQ(listener.events, (std::vector<std::string> {"available", "available"}));
    EXPECT_EQ(agent.jobManager().find(running)->state, kJobAbort);
    // The aborted job in the queue was never sent.
    EXPECT_EQ(broker.count("JSUBMIT"), 1u);
}

TEST_F(AgentTest, JobInputGoesToTheBrokerAsJIn)
{
    connectAndLogin(7);
    std::int32_t jobId = agent.submitJob(testJob("interactive"));
    // Input goes out without waiting for a JNEXT or an acknowledgement, and its line ends arrive
    // unchanged.
    EXPECT_EQ(agent.sendJobinput(jobId, "genmove b\r\n\n"), 0);
    ASSERT_TRUE(waitFor([&] { return broker.count("JIN") == 1; }));
    auto input = broker.requests<broker::JInRequest>()[0];
    EXPECT_EQ(input.uid, 7);
    EXPECT_EQ(input.jid, jobId);
    EXPECT_EQ(input.message, "genmove b\r\n\n");
}

TEST_F(AgentTest, WorkersAreListedReplacedLostAndSelectedAsTheBrokerSays)
{
    connectAndLogin(7);
    broker::WorkerRecord worker;
    worker.workerId = 3;
    worker.coreNumber = 8;
    worker.coreAvailable = 6;
    worker.coreUsed = 2;
    worker.hostName = "alpha";
    // Three WINFO documents for two workers: the third repeats worker 3 and replaces its entry in
    // place instead of adding one.
    broker.send(broker::writeWInfo(cid(), 7, worker));
    worker.workerId = 8;
    worker.hostName = "beta";
    broker.send(broker::writeWInfo(cid(), 7, worker));
    worker.workerId = 3;
    worker.hostName = "alpha";
    worker.coreUsed = 5;
    worker.coreAvailable = 3;
    broker.send(broker::writeWInfo(cid(), 7, worker));
    ASSERT_TRUE(waitFor([&] {
        return agent.workerManager().workers().size() == 2
            && agent.workerManager().workers()[0].coreUsed == 5;
    }));
    EXPECT_EQ(agent.workerManager().workers()[0].hostName, "alpha");
    // The summary is used/available/total summed over the list. Worker 3 is now 5/3/8 and worker 8
    // is 2/6/8, giving 7/9/16.
    EXPECT_EQ(agent.workerManager().coreSummary(), "7/9/16");

    // A local selection of 5, which is not listed, and 3; the broker's answer below replaces it.
    agent.workerManager().select(5, true);
    agent.workerManager().select(3, true);
    // The explicit id list is what goes into WSELECT, not the local selection.
    EXPECT_EQ(agent.selectWorker(std::vector<std::int32_t> {3, 8}, 3, 4), 0);
    ASSERT_TRUE(waitFor([&] { return broker.count("WSELECT") == 1; }));
    auto selection = broker.requests<broker::WSelectRequest>()[0];
    EXPECT_EQ(selection.workerIds, (std::vector<std::int32_t> {3, 8}));
    EXPECT_EQ(selection.priority, 3);
    EXPECT_EQ(selection.maxCore, 4);
    broker.send(broker::writeWSelectAck(cid(), 7, "001", "Workers selected.", {8}));
    ASSERT_TRUE(waitFor([&] { return !host.messages.empty(); }));
    // The acknowledgement's worker list becomes the selection, dropping 3 and 5.
    EXPECT_EQ(agent.workerManager().selected(), (std::set<std::int32_t> {8}));
    EXPECT_EQ(host.messages[0], "Worker Selection Result | ErrorCode: 001, Message: Workers selected.");
    // The console gets the message first and the caption after it, ending in CRLF; the host box
    // puts the caption first.
    EXPECT_NE(console.text().find("ErrorCode: 001, Message: Workers selected.Worker Selection Result\r\n"),
        std::string::npos);

    // WLOST removes worker 3, leaving only worker 8.
    broker.send(broker::writeWLost(cid(), 7, 3));
    ASSERT_TRUE(waitFor([&] { return agent.workerManager().workers().size() == 1; }));
    EXPECT_EQ(agent.workerManager().workers()[0].workerId, 8);
}

TEST_F(AgentTest, TheWorkerQueryRunsEveryFiveSecondsOnlyWhileLoggedIn)
{
    // Connected but not logged in, so no ASK_INFO may go out during 5.3 s of running.
    agent.connectTo("127.0.0.1", broker.port());
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_CONNECT") == 1; }));
    waitFor([] { return false; }, std::chrono::milliseconds(5300));
    EXPECT_EQ(broker.count("ASK_INFO"), 0u);
    ASSERT_EQ(agent.login("alice", "pw", ""), 0);
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_USER") == 1; }));
    broker.send(broker::writeInitUser(cid(), 4, "1.0", "001", "ok"));
    // After login one ASK_INFO goes out and the next follows five seconds later, so two arrive
    // within 5.6 s.
    ASSERT_TRUE(waitFor([&] { return broker.count("ASK_INFO") == 2; }, std::chrono::milliseconds(5600)));
}

TEST_F(AgentTest, AJobRefusedLocallyStaysQueuedUntilTheNextRequest)
{
    connectAndLogin(7);
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return agent.nextJobWanted(); }));
    // Logged out on this connection while the broker's wish was open.
    EXPECT_EQ(agent.logout(), 0);
    std::int32_t jobId = agent.submitJob(testJob("kept"));
    // The submit is refused locally: the wish is gone, yet the job stays first in the queue and
    // waiting.
    EXPECT_FALSE(agent.nextJobWanted());
    EXPECT_EQ(agent.jobManager().submitQueue(), (std::deque<std::int32_t> {jobId}));
    EXPECT_EQ(agent.jobManager().find(jobId)->state, kJobWaiting);

    ASSERT_EQ(agent.login("alice", "pw", ""), 0);
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_USER") == 2; }));
    broker.send(broker::writeInitUser(cid(), 7, "1.0", "001", "ok"));
    ASSERT_TRUE(waitFor([&] { return agent.loggedIn(); }));
    // After logging in again, a fresh JNEXT sends the kept job under its old id.
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    EXPECT_EQ(broker.requests<broker::JSubmitRequest>()[0].jid, jobId);
}

TEST_F(AgentTest, ASlowReaderGetsEveryDocumentWholeAndInOrder)
{
    connectAndLogin(7);
    // With the broker not reading, the connection backs up and later documents wait in the agent's
    // pending queue.
    broker.setReading(false);
    constexpr int kJobs = 80;
    // 80 jobs of 150000 bytes each are enough that the unread socket cannot take them all.
    std::string bulk(150000, 'x');
    for (int i = 0; i < kJobs; ++i) {
        agent.submitJob(testJob(std::to_string(i) + " " + bulk));
        broker.send(broker::writeJNext(cid(), 7));
        // Each job leaves the submit queue at once, even while its bytes still wait to be sent.
        ASSERT_TRUE(waitFor([&] { return agent.jobManager().submitQueue().empty(); }));
    }
    // The socket took only part of some documents.
    EXPECT_FALSE(agent.pendingQueue().empty());
    // Blocked writes leave an entry starting with "<block" in the grid log.
    EXPECT_NE(log.text().find("<block"), std::string::npos);
    broker.setReading(true);
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == kJobs; }, std::chrono::seconds(30)));
    auto submitted = broker.requests<broker::JSubmitRequest>();
    for (int i = 0; i < kJobs; ++i) {
        EXPECT_EQ(submitted[i].jid, i + 1);
        EXPECT_EQ(submitted[i].argument, std::to_string(i) + " " + bulk);
    }
    // No document reached the broker unreadable, so none was cut or mixed with another.
    EXPECT_EQ(std::count(broker.received().begin(), broker.received().end(), std::nullopt), 0);
    EXPECT_TRUE(agent.pendingQueue().empty());
}

} // namespace
