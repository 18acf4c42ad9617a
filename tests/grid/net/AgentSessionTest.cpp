// The editor's broker agent over real TCP against a broker played by the
// test: connecting, logging in, duplicates, foreign user ids, lost
// connections and redirects.
#include "grid/net/AgentFixture.h"

using namespace tarn::client;

namespace {

TEST_F(AgentTest, LoginSendsNewConnectFirstThenTheUserAndAsksForWorkers)
{
    connectAndLogin(7);
    EXPECT_EQ(agent.userId(), 7);
    EXPECT_TRUE(waitFor([&] { return broker.count("ASK_INFO") == 1; }));
    // At least NEW_CONNECT, NEW_USER and ASK_INFO.
    ASSERT_GE(broker.received().size(), 3u);
    EXPECT_EQ(broker.commands()[0], "NEW_CONNECT");
    // The client's numbering starts at 1 with NEW_CONNECT.
    EXPECT_EQ(broker.received()[0]->cid, 1u);
    auto users = broker.requests<broker::NewUserRequest>();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, "alice");
    EXPECT_EQ(users[0].password, "s3cret-pw");
    EXPECT_EQ(users[0].clientVersion, "1.02");
    // A first login sends no uid.
    EXPECT_FALSE(users[0].uid.has_value());
    // INIT_USER with CID 1 starts the client's numbering anew.
    EXPECT_EQ(broker.received().back()->cid, 1u);
    EXPECT_TRUE(host.messages.empty());
    // Once logged in, the grid windows are enabled and the login command is not.
    EXPECT_TRUE(agent.gridWindowsEnabled());
    EXPECT_FALSE(agent.loginEnabled());
}

TEST_F(AgentTest, RejectedLoginShowsTheBoxKeepsNoUserAndALaterLoginWorks)
{
    agent.connectTo("127.0.0.1", broker.port());
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_CONNECT") == 1; }));
    // Connected but not logged in, so login is offered.
    EXPECT_TRUE(agent.loginEnabled());
    ASSERT_EQ(agent.login("alice", "wrong", ""), 0);
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_USER") == 1; }));
    broker.send(broker::writeRejectUser(cid(), "1.0", "002", "Wrong user name or password."));
    ASSERT_TRUE(waitFor([&] { return !host.messages.empty(); }));
    EXPECT_EQ(host.messages[0],
        "Logging fails | Loggin fails. ErrorCode: 002, Message: Wrong user name or password.");
    EXPECT_FALSE(agent.loggedIn());
    // The rejection leaves no user, so commands that need one are refused locally.
    EXPECT_EQ(agent.askInfo(), OperationInterface::kNotLoggedIn);

    ASSERT_EQ(agent.login("alice", "right", ""), 0);
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_USER") == 2; }));
    broker.send(broker::writeInitUser(cid(), 9, "1.0", "001", "ok"));
    ASSERT_TRUE(waitFor([&] { return agent.loggedIn(); }));
    EXPECT_EQ(agent.userId(), 9);
    // A second login while logged in is refused and shows no new box.
    EXPECT_EQ(agent.login("alice", "right", ""), OperationInterface::kAlreadyLoggedIn);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(AgentTest, PasswordsNeverReachTheGridLogOrTheConsole)
{
    connectAndLogin();
    // relogin resends NEW_USER with the stored password, which must be masked in the log just like
    // the first time.
    agent.relogin();
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_USER") == 2; }));
    std::string logged = log.text();
    EXPECT_NE(logged.find("NEW_USER"), std::string::npos);
    // The password appears as eight asterisks instead.
    EXPECT_NE(logged.find("********"), std::string::npos);
    EXPECT_EQ(logged.find("s3cret-pw"), std::string::npos);
    EXPECT_EQ(console.text().find("s3cret-pw"), std::string::npos);
}

TEST_F(AgentTest, ADuplicateCidIsDroppedAndLoggedAndUnknownDocumentsAlwaysGoThrough)
{
    connectAndLogin();
    std::int32_t jobId = agent.submitJob(testJob("-mode jlmcts"));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    std::uint32_t messageCid = cid();
    std::string message = broker::writeJMsg(messageCid, 7, jobId, 1, "B[DC] WR[0.5]");
    // The same document twice in one send: the second copy has an equal cid and is dropped.
    broker.send(message + message);
    // A cid below the last one accepted is dropped as well, so "older" never reaches the search.
    broker.send(broker::writeJMsg(messageCid - 1, 7, jobId, 1, "older"));
    // An unknown command is not held to the cid check, and the JDONE after it still arrives.
    broker.send("<ROOT><CMD>NONSENSE</CMD></ROOT>");
    broker.send(broker::writeJDone(cid(), 7, jobId, 1, "1", "1", "0"));
    ASSERT_TRUE(
        waitFor([&] { return !listener.events.empty() && listener.events.back().rfind("done", 0) == 0; }));
    EXPECT_EQ(
        listener.events, (std::vector<std::string> {"available", "message 1 B[DC] WR[0.5]", "done 1 1"}));
    EXPECT_NE(log.text().find("JMSG has received before."), std::string::npos);
}

TEST_F(AgentTest, CommandsForAnotherUserIdAreIgnoredAndLoggedAtLevelTwo)
{
    connectAndLogin(7);
    std::int32_t jobId = agent.submitJob(testJob("-mode jlmcts"));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    // A JMSG and a WINFO for uid 99 are ignored; the JNEXT for uid 7 afterwards shows the agent
    // kept reading.
    broker.send(broker::writeJMsg(cid(), 99, jobId, 1, "not yours"));
    broker.send(broker::writeWInfo(cid(), 99, broker::WorkerRecord {}));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return listener.events.size() == 2; }));
    EXPECT_EQ(listener.events, (std::vector<std::string> {"available", "available"}));
    EXPECT_TRUE(agent.workerManager().workers().empty());
    std::string logged = log.text();
    // The notes about ignored commands go to the grid log at level 2.
    EXPECT_NE(logged.find("[2]"), std::string::npos);
    EXPECT_NE(logged.find("JMSG for user id 99, not ours (7): ignored."), std::string::npos);
    EXPECT_NE(logged.find("WINFO for user id 99, not ours (7): ignored."), std::string::npos);
}

TEST_F(AgentTest, ALostConnectionDropsTheSocketAndItsLeftoversAndConnectingAgainWorks)
{
    connectAndLogin(7);
    std::int32_t first = agent.submitJob(testJob("first"));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    broker.send(broker::writeJAssignDone(cid(), 7, first));
    ASSERT_TRUE(waitFor([&] { return listener.events.size() == 2; }));
    agent.submitJob(testJob("second, never sent"));
    // Half a document, then the broker goes away.
    std::string message = broker::writeJMsg(cid(), 7, first, 1, "B[DC] WR[0.5]");
    // Half a document is left in the agent's buffer when the socket closes.
    broker.send(message.substr(0, message.size() / 2));
    waitFor([] { return false; }, std::chrono::milliseconds(100));
    broker.closeClient();
    ASSERT_TRUE(waitFor([&] { return !agent.connected(); }));

    // Both outstanding jobs, the assigned one and the one never sent, reach the search as dropped
    // with worker 0.
    EXPECT_EQ(listener.events,
        (std::vector<std::string> {"available", "assigned 1", "dropped 1 0", "dropped 2 0"}));
    EXPECT_FALSE(agent.loggedIn());
    // Losing the connection empties the job list and the pending queue and clears the open wish.
    EXPECT_TRUE(agent.jobManager().jobs().empty());
    EXPECT_TRUE(agent.pendingQueue().empty());
    EXPECT_FALSE(agent.nextJobWanted());
    EXPECT_GE(host.repaints, 1);
    EXPECT_EQ(host.counters, "Doing#: 0 Total Jobs#: 0");
    // The connect command's check mark is cleared, so the user can connect again.
    EXPECT_FALSE(agent.connectChecked());

    // The connect command connects again; nothing of the old connection
    // comes along, and the half document is forgotten.
    broker.clearReceived();
    connectAndLogin(8);
    std::int32_t third = agent.submitJob(testJob("third"));
    // Job ids keep counting across connections, since 1 and 2 were used before.
    EXPECT_EQ(third, 3);
    broker.send(broker::writeJNext(cid(), 8));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    broker.send(broker::writeJMsg(cid(), 8, third, 1, "W[CC]"));
    // The message arrives whole, so the old half document was not joined to it.
    ASSERT_TRUE(waitFor([&] { return listener.events.back() == "message 3 W[CC]"; }));
    EXPECT_EQ(broker.commands()[0], "NEW_CONNECT");
    EXPECT_EQ(broker.received()[0]->cid, 1u);
    // Losing the connection sent no EXIT.
    EXPECT_EQ(broker.count("EXIT"), 0u);
    EXPECT_EQ(broker.requests<broker::JSubmitRequest>()[0].jid, third);
    EXPECT_EQ(broker.connectionCount(), 2);
}

TEST_F(AgentTest, TheConnectCommandDisconnectsSendsExitAndReportsOutstandingJobsDropped)
{
    connectAndLogin(7);
    agent.submitJob(testJob("one"));
    broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return broker.count("JSUBMIT") == 1; }));
    EXPECT_TRUE(agent.connectChecked());
    // With a connection open, the connect command disconnects. The outstanding job is reported
    // dropped before the loop runs again, and EXIT follows over the socket.
    agent.connectCommand();
    EXPECT_FALSE(agent.connectChecked());
    EXPECT_EQ(listener.events, (std::vector<std::string> {"available", "dropped 1 0"}));
    // The broker sees EXIT and then the client closing.
    ASSERT_TRUE(waitFor([&] { return broker.count("EXIT") == 1 && !broker.hasClient(); }));
}

TEST_F(AgentTest, AFailedConnectIsReportedAndTheNextConnectIsAllowed)
{
    int refusedPort;
    {
        // A broker built and destroyed at once leaves a port nobody listens on, which the connect
        // below is refused by.
        ScriptedBroker gone(loop);
        refusedPort = gone.port();
    }
    agent.connectTo("127.0.0.1", static_cast<std::uint16_t>(refusedPort));
    ASSERT_TRUE(waitFor([&] { return !agent.connected(); }));
    EXPECT_NE(console.text().find("Error! Connection refused!\r\n"), std::string::npos);
    // The failed connect repaints the main window once.
    EXPECT_EQ(host.repaints, 1);
    connectAndLogin();
}

TEST_F(AgentTest, WithoutASocketLayerEveryConnectFailsAtOnce)
{
    // Without a socket layer connectTo fails synchronously, and a turn of the loop confirms
    // nothing reached the broker.
    agent.setSocketLayerReady(false);
    agent.connectTo("127.0.0.1", broker.port());
    EXPECT_FALSE(agent.connected());
    EXPECT_NE(console.text().find("Connect Error! error number = "), std::string::npos);
    loop.runOnce(std::chrono::milliseconds(50));
    EXPECT_EQ(broker.connectionCount(), 0);
}

TEST_F(AgentTest, TheFirstInitConnectRedirectsAndIsLoggedLaterOnesAreIgnored)
{
    ScriptedBroker second(loop);
    agent.connectTo("127.0.0.1", broker.port());
    ASSERT_TRUE(waitFor([&] { return broker.count("NEW_CONNECT") == 1; }));
    // INIT_CONNECT sends the agent to the second broker, where it starts again with NEW_CONNECT.
    broker.send(broker::writeInitConnect(cid(), "127.0.0.1:" + std::to_string(second.port())));
    ASSERT_TRUE(waitFor([&] { return second.count("NEW_CONNECT") == 1; }));
    EXPECT_EQ(agent.port(), second.port());
    std::string expected = "redirects to 127.0.0.1:" + std::to_string(second.port());
    EXPECT_NE(log.text().find(expected), std::string::npos);
    EXPECT_NE(console.text().find(expected), std::string::npos);

    // A second redirect, even back to the first broker, is logged and ignored, and the port stays
    // the same.
    second.send(broker::writeInitConnect(second.nextCid(), "127.0.0.1:" + std::to_string(broker.port())));
    ASSERT_TRUE(waitFor([&] { return log.text().find("ignored: redirected before.") != std::string::npos; }));
    EXPECT_EQ(agent.port(), second.port());
}

TEST_F(AgentTest, AnInitUserWithCidOneFromANewSessionIsAcceptedAfterHigherCids)
{
    connectAndLogin(7);
    for (int i = 0; i < 5; ++i)
        broker.send(broker::writeJNext(cid(), 7));
    ASSERT_TRUE(waitFor([&] { return listener.events.size() == 5; }));
    // INIT_USER with cid 1 after higher cids is taken as a new session and switches the user to
    // 12. The following JNEXT with cid 2 and uid 12 passes too.
    broker.send(broker::writeInitUser(1, 12, "1.0", "001", "ok"));
    broker.send(broker::writeJNext(2, 12));
    ASSERT_TRUE(waitFor([&] { return listener.events.size() == 6; }));
    EXPECT_EQ(agent.userId(), 12);
}

} // namespace
