// Real engine jobs through jl-broker: on a local engine pool, and on the two
// jl-worker processes that ./test.sh starts on its NATS server
// (EDITOR_TEST_NATS_URL). Both must give the same answers.
#include "grid/net/AgentFixture.h"
#include "grid/net/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace tarn::client;

namespace {

// Four job arguments, differing in PATH and in -seed. Each string is the key under which its
// answer is compared between the two runs.
const std::vector<std::string> kArguments {
    "-mode jlmcts -conf_str PATH=:SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=300:BOARD_SIZE=7"
    ":DO_MCTS_SOLVER=true:KOMI=48.5 -seed 1",
    "-mode jlmcts -conf_str PATH=;B[DD]:SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=300:BOARD_SIZE=7"
    ":DO_MCTS_SOLVER=true:KOMI=48.5 -seed 2",
    "-mode jlmcts -conf_str PATH=;B[DD];W[CE]:IGNORE=B[CC]:SIM_CONTROL=MAX_NODECOUNT"
    ":SIM_MAXNODE_COUNT_LIMIT=300:BOARD_SIZE=7:DO_MCTS_SOLVER=true:KOMI=48.5 -seed 3",
    "-mode jlmcts -conf_str PATH=;B[DD];W[CE];B[EC]:SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=300"
    ":BOARD_SIZE=7:DO_MCTS_SOLVER=true:KOMI=48.5 -seed 4",
};

// The answers of every job, by argument, through a broker started with
// brokerArguments.
std::map<std::string, std::string> runJobs(const std::vector<std::string>& brokerArguments)
{
    // A fresh accounts file for each run, removed before returning.
    std::string accounts = makeAccountsFile();
    std::vector<std::string> arguments {"--accounts", accounts};
    arguments.insert(arguments.end(), brokerArguments.begin(), brokerArguments.end());
    BrokerProcess broker(arguments);
    PollEventLoop loop;
    RecordingHost host;
    RecordingListener listener;
    EditorBrokerAgent agent(loop, host);
    agent.setEventListener(&listener);
    // The login result is not checked; a failure shows up only as fewer answers after the timeout.
    agent.connectTo("127.0.0.1", static_cast<std::uint16_t>(broker.port));
    agent.login("alice", "s3cret-pw", "");
    std::map<std::int32_t, std::string> argumentOf;
    for (const std::string& argument : kArguments)
        argumentOf[agent.submitJob(testJob(argument))] = argument;
    std::map<std::string, std::string> answers;
    runUntil(
        loop,
        [&] {
            // Rescans every event on each pass, so a later message for the same job overwrites the
            // earlier one. "message 3 B[DC]" gives id 3 (offset 8 up to the next space) and the
            // answer "B[DC]".
            for (const std::string& event : listener.events)
                if (event.rfind("message ", 0) == 0) {
                    std::size_t space = event.find(' ', 8);
                    answers[argumentOf[std::stoi(event.substr(8, space - 8))]] = event.substr(space + 1);
                }
            return answers.size() == kArguments.size();
        },
        std::chrono::seconds(60));
    // Returns whatever arrived even on timeout; the caller checks the size.
    std::filesystem::remove(accounts);
    return answers;
}

TEST(GoEngineRunTest, JobsThroughNatsWorkersEndAsThroughTheLocalPool)
{
    const char* url = std::getenv("EDITOR_TEST_NATS_URL");
    if (!url)
        GTEST_SKIP() << "run through ./test.sh, which starts NATS and two workers";
    // The same arguments go first to a local pool of two engine slots, then to the NATS workers.
    std::map<std::string, std::string> local = runJobs({"--engine", JL_GO_ENGINE, "--slots", "2"});
    std::map<std::string, std::string> remote = runJobs({"--nats", url});
    ASSERT_EQ(local.size(), kArguments.size());
    for (const auto& [argument, answer] : local)
        EXPECT_EQ(answer.rfind("B[", 0) == 0 || answer.rfind("W[", 0) == 0, true) << answer;
    // Both maps must be equal, answer by answer, so the workers compute the same result as the
    // local pool.
    EXPECT_EQ(remote, local);
}

} // namespace
