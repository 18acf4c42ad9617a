/*
 * Shared fixture for the editor's broker agent. AgentTest puts a ScriptedBroker listening over TCP
 * and the EditorBrokerAgent on one PollEventLoop. Tests drive the conversation by having the
 * broker send documents and then pumping that loop with waitFor until a condition holds.
 * RecordingHost, RecordingListener, ConsoleCapture and GridLogCapture turn what the agent shows,
 * tells the search, prints and logs into plain texts the tests compare. The loop is declared
 * before the broker and agent that take it by reference, so it is built before them and destroyed
 * after them.
 */
#pragma once

#include "base/DebugConsole.h"
#include "broker-codec/BrokerReplies.h"
#include "grid/EditorBrokerAgent.h"
#include "grid/GridLogCapture.h"
#include "grid/MiddlewareEventInterface.h"
#include "grid/PollEventLoop.h"
#include "grid/net/ScriptedBroker.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

// Records what the agent shows.
class RecordingHost : public BrokerAgentHost {
public:
    void showMessage(const std::string& caption, const std::string& text) override
    {
        // Caption and text are joined with " | " so one string compares against both.
        messages.push_back(caption + " | " + text);
    }
    void repaintMainWindow() override { ++repaints; }
    void setJobCounters(int doing, int total) override
    {
        // Stays empty until the agent first reports counters, which lets tests tell "never set"
        // apart from zero.
        counters = "Doing#: " + std::to_string(doing) + " Total Jobs#: " + std::to_string(total);
    }
    void connectionStateChanged() override { ++stateChanges; }

    std::vector<std::string> messages;
    int repaints = 0;
    int stateChanges = 0;
    std::string counters;
};

// Records the events the search would hear, one text each.
class RecordingListener : public job_level::framework::MiddlewareEventInterface {
public:
    void onAvailableWorker() override { events.push_back("available"); }
    void onMessage(std::int32_t jobId, const std::string& message) override
    {
        // The message is kept verbatim, trailing newline included.
        events.push_back("message " + std::to_string(jobId) + " " + message);
    }
    void onJobAssignDone(std::int32_t jobId) override
    {
        events.push_back("assigned " + std::to_string(jobId));
    }
    void onJobDropped(std::int32_t jobId, std::int32_t workerId) override
    {
        events.push_back("dropped " + std::to_string(jobId) + " " + std::to_string(workerId));
    }
    void onJobDone(std::int32_t jobId, std::int32_t workerId) override
    {
        events.push_back("done " + std::to_string(jobId) + " " + std::to_string(workerId));
    }
    void onMessageDelayed(std::int32_t jobId, std::int32_t, const std::string&) override
    {
        // Only the job id of a delayed message is recorded.
        events.push_back("delayed " + std::to_string(jobId));
    }

    std::vector<std::string> events;
};

// Collects the debug console's text for the life of the object.
class ConsoleCapture : public DebugOutput {
public:
    // Collects console text only between construction and destruction of the fixture.
    ConsoleCapture() { debugConsole().attachOutput(this); }
    ~ConsoleCapture() override { debugConsole().detachOutput(); }
    void write(const std::string& text) override
    {
        // The mutex lets write() and text() be called from different threads.
        std::lock_guard lock(mutex_);
        text_ += text;
    }
    // Save requests are ignored; only the written text is kept.
    void saveText(const std::string&) override { }
    std::string text() const
    {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// Name, version and priority are fixed, so the argument is what tells submitted jobs apart in the
// broker's records.
inline tarn::client::JobDescription testJob(std::string argument)
{
    tarn::client::JobDescription job;
    job.appName = "jl-go-engine";
    job.appVersion = "1.0";
    job.priority = 5;
    job.argument = std::move(argument);
    return job;
}

// The editor's agent against a broker played by the test, all on one loop.
class AgentTest : public ::testing::Test {
protected:
    // Sends the agent's search events into listener.events.
    AgentTest() { agent.setEventListener(&listener); }

    bool waitFor(
        const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        // Tests pass an always-false predicate to simply run the loop for the whole timeout.
        return runUntil(loop, done, timeout);
    }

    // Connects and logs in as user uid; the broker has answered NEW_USER.
    void connectAndLogin(std::int32_t uid = 7)
    {
        agent.connectTo("127.0.0.1", broker.port());
        // login() is called only after the broker has read NEW_CONNECT, and INIT_USER is sent only
        // after NEW_USER arrives.
        ASSERT_TRUE(waitFor([&] { return broker.count("NEW_CONNECT") > 0; }));
        ASSERT_EQ(agent.login("alice", "s3cret-pw", ""), 0);
        ASSERT_TRUE(waitFor([&] { return broker.count("NEW_USER") > 0; }));
        // The uid carried by INIT_USER is the one the agent adopts; the cid comes from the
        // broker's own counter.
        broker.send(broker::writeInitUser(broker.nextCid(), uid, "1.0", "001", "Authorization success."));
        ASSERT_TRUE(waitFor([&] { return agent.loggedIn(); }));
    }

    // The broker's next job command for this user, as a document.
    std::uint32_t cid() { return broker.nextCid(); }

    GridLogCapture log;
    ConsoleCapture console;
    PollEventLoop loop;
    RecordingHost host;
    RecordingListener listener;
    // Broker and agent keep the loop, and the agent keeps host, so all of those are declared
    // first.
    ScriptedBroker broker {loop};
    EditorBrokerAgent agent {loop, host};
};
