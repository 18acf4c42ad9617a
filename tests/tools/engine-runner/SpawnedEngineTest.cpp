/*
 * Tests SpawnedEngine through runScript. runScript starts /bin/sh -c with a script and drives a
 * PollLoop until the exit handler fires. Its handlers collect each line and the exit. Two other
 * tests exercise describeEngineFailure and the shell-free argument splitter splitJobArgument.
 */
#include "engine-runner/SpawnedEngine.h"

#include <gtest/gtest.h>
#include <optional>

using namespace standin;

namespace {

struct EngineRun {
    std::vector<std::string> lines;
    std::optional<EngineExit> exit;
};

// Starts sh -c script and runs the loop until the process has ended.
EngineRun runScript(const std::string& script, const std::string& input = {}, bool killIt = false)
{
    PollLoop loop;
    EngineRun run;
    std::string error;
    SpawnedEngine::Handlers handlers;
    handlers.onLine = [&](std::string line) { run.lines.push_back(std::move(line)); };
    handlers.onExit = [&](const EngineExit& exit) { run.exit = exit; };
    // On failure start returns nothing and fills error, which the expectation prints.
    auto process = SpawnedEngine::start(loop, "/bin/sh", {"-c", script}, handlers, error);
    EXPECT_TRUE(process) << error;
    // Input and kill are issued at once after start, before the loop has run.
    if (!input.empty())
        process->sendInput(input);
    if (killIt)
        process->kill();
    // At most 500 rounds of 20 ms (about ten seconds). The function returns even without an exit,
    // so callers check run.exit themselves.
    for (int i = 0; i < 500 && !run.exit; ++i)
        loop.runOnce(std::chrono::milliseconds(20));
    return run;
}

TEST(SpawnedEngineTest, HandsOnWholeLinesThenTheExit)
{
    // Text split over several writes joins into one line, a "\r\n" ending is cut, and trailing
    // text without a newline is still handed on as a last line.
    EngineRun run = runScript("printf 'B[DC] WR[0.5]\\nsecond'; printf ' half\\r\\n'; printf 'no end'");
    EXPECT_EQ(run.lines, (std::vector<std::string> {"B[DC] WR[0.5]", "second half", "no end"}));
    ASSERT_TRUE(run.exit);
    EXPECT_TRUE(run.exit->succeeded());
}

TEST(SpawnedEngineTest, ReportsFailuresWithWhatTheEngineSaid)
{
    EngineRun run = runScript("echo 'bad argument' >&2; exit 2");
    ASSERT_TRUE(run.exit);
    EXPECT_FALSE(run.exit->succeeded());
    EXPECT_EQ(describeEngineFailure(*run.exit), "exit status 2: bad argument");

    // sleep 30 outlasts the loop's time limit, so an exit here can only come from kill(), reported
    // as signal 9.
    EngineRun killed = runScript("sleep 30", {}, true);
    ASSERT_TRUE(killed.exit);
    EXPECT_EQ(describeEngineFailure(*killed.exit), "killed by signal 9");
}

TEST(SpawnedEngineTest, PassesInputToTheEngine)
{
    EngineRun run = runScript("read line; echo \"got $line\"", "genmove b\n");
    EXPECT_EQ(run.lines, (std::vector<std::string> {"got genmove b"}));
}

TEST(SpawnedEngineTest, AProgramThatCannotStartIsAnError)
{
    PollLoop loop;
    std::string error;
    auto process = SpawnedEngine::start(loop, "/nonexistent/engine", {}, {}, error);
    EXPECT_FALSE(process);
    EXPECT_NE(error.find("cannot start /nonexistent/engine"), std::string::npos);
}

TEST(SpawnedEngineTest, JobArgumentsAreCutAtBlanksWithoutAShell)
{
    // Runs of spaces and the trailing newline only separate words, and "=", ";" and "[" stay
    // inside them.
    EXPECT_EQ(splitJobArgument("-mode jlmcts  -conf_str PATH=;B[DD]:KOMI=48.5\n"),
        (std::vector<std::string> {"-mode", "jlmcts", "-conf_str", "PATH=;B[DD]:KOMI=48.5"}));
    // Quotes and $( ) are not interpreted: they stay in the words, cut at blanks like any other
    // text.
    EXPECT_EQ(
        splitJobArgument("'a b' $(rm -rf x)"), (std::vector<std::string> {"'a", "b'", "$(rm", "-rf", "x)"}));
    // Text of blanks and tabs alone gives no arguments.
    EXPECT_TRUE(splitJobArgument(" \t ").empty());
}

} // namespace
