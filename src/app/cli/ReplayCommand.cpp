/*
 * Replays a run that editor-cli run recorded into a log, with no workers. The replay agent reads
 * the log, the record saved in it is parsed into a fresh tree, and a JobLevelRun on in-memory
 * tables starts at the logged root node through an entry point the agent calls. The loop steps
 * through the logged rows until the agent wants no more steps. That happens at the log's end or
 * when a pause is reached, for instance where an --until condition holds. The rebuilt tree is then
 * written to a file, and the outcome, the rows reached and the file name are printed. Exit 2 is
 * for bad arguments and 1 for failures.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/CliReplaySession.h"
#include "app/cli/NodePath.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "grid/PollEventLoop.h"
#include "joblevel/JobLevelRun.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "replay/NodeListener.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayNodePath.h"

#include <chrono>
#include <ostream>
#include <unistd.h>

namespace {

struct ReplayArguments {
    std::filesystem::path log;
    std::string until;
    std::filesystem::path out;
    bool trace = false;
};

std::string replayUsage()
{
    return "usage: editor-cli replay LOG [--until EXPR] [--out FILE] [--trace]\n"
           "  replays a run recorded with editor-cli run --log, without workers, and writes the tree it\n"
           "  rebuilt to FILE (default: LOG with the extension .sgf)\n"
           "  --until: stop at the first new node for which the condition holds, e.g. \"$winrate >= 0.85\",\n"
           "           \"$color == white && $visits > 3\", \"next(20)\" (the 20th new node)\n"
           "  --trace: every call between search and grid on standard error\n";
}

std::optional<ReplayArguments> parseArguments(const std::vector<std::string>& args, std::string& error)
{
    ReplayArguments parsed;
    // Options may come before or after LOG. --until and --out take the next argument as their
    // value, and a second argument that is not an option is refused.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--until" || arg == "--out") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            if (arg == "--until")
                parsed.until = args[++i];
            else
                parsed.out = args[++i];
        } else if (arg == "--trace") {
            parsed.trace = true;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (parsed.log.empty()) {
            parsed.log = arg;
        } else {
            error = "one log only";
            return std::nullopt;
        }
    }
    if (parsed.log.empty()) {
        error = "LOG is needed";
        return std::nullopt;
    }
    if (parsed.out.empty())
        parsed.out = std::filesystem::path(parsed.log).replace_extension(".sgf");
    return parsed;
}

// A replay runs on tables of its own in memory: the run it plays back
// started on tables that held nothing of it either.
job_level::JobLevelRun::Request replayRequest(RunOptions& options)
{
    options.mode = StorageMode::SQLite;
    options.inMemory = true;
    options.workers = 1;
    return runRequest(options);
}

} // namespace

int runReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    std::optional<ReplayArguments> arguments = parseArguments(args, error);
    if (!arguments) {
        err << "editor-cli replay: " << error << "\n" << replayUsage();
        return 2;
    }
    if (!std::filesystem::is_regular_file(arguments->log)) {
        err << "editor-cli replay: " << arguments->log.string() << " is not a file\n";
        return 1;
    }
    // weakly_canonical lets two spellings of one file, such as a relative and an absolute path,
    // compare equal even when the output does not exist yet.
    if (std::filesystem::weakly_canonical(arguments->out)
        == std::filesystem::weakly_canonical(arguments->log)) {
        err << "editor-cli replay: the record would replace the log; name another file with --out\n";
        return 2;
    }
    RunOptions options;
    CliReplaySession session(options, err, arguments->trace);
    job_level::ReplayAgent& agent = session.agent();
    agent.setTargetMode(job_level::ReplayMode::fromId(job_level::ReplayMode::kReplayUct));
    agent.setDatabasePath(arguments->log);
    const std::optional<job_level::ReplayEnvironment>& logged = agent.loggedEnvironment();
    // A log whose environment the agent cannot read, or whose mode it will not replay, ends here
    // with 1.
    if (!logged || !agent.targetMode().replays()) {
        session.messages() << "editor-cli replay: " << arguments->log.string()
                           << " is not a replay log this program can play\n";
        return 1;
    }
    // The last log id serves as the row count, both for the progress line and to tell a replay
    // that reached the end from one that stopped early.
    const std::int32_t rows = agent.database().lastLogId();

    // The record as it was when the run started, and the run's root in it.
    TreeRoot tree = createRoot();
    GoSgfParser parser;
    // A partial read of the saved record is refused just like an unreadable one.
    if (!parser.parseSgf(logged->sgfData, tree.get()) || parser.partial()) {
        session.messages() << "editor-cli replay: the record saved in the log cannot be read\n";
        return 1;
    }
    // The ROOT argument of the logged run holds the path of the start node in that record; without
    // it there is no node to start from.
    std::optional<std::string> rootPath = job_level::argumentValue(logged->arguments, "ROOT");
    BaseNode* root = rootPath ? job_level::nodeAtReplayPath(tree.get(), *rootPath) : nullptr;
    if (!root) {
        session.messages()
            << "editor-cli replay: the log does not tell where in its record the run started\n";
        return 1;
    }
    // The condition is parsed up front, so a bad expression exits with 2 before any replay work is
    // done.
    if (!arguments->until.empty() && !job_level::createNodeListener(arguments->until, ' ', true, &error)) {
        session.messages() << "editor-cli replay: the condition \"" << arguments->until
                           << "\" cannot be evaluated: " << error << "\n";
        return 2;
    }

    PollEventLoop loop;
    job_level::JobLevelRun::Request request = replayRequest(options);
    // As interposer the agent stands between the search and the workers.
    request.interposer = &agent;
    job_level::JobLevelRun run(loop, std::move(request));
    if (!run.open(error)) {
        session.messages() << "editor-cli replay: " << error << "\n";
        return 1;
    }
    bool started = false;
    // started is read right after startReplay, so only a call to this entry point made during
    // startReplay counts as a start.
    agent.registerEntryPoint("REPLAY/UCT", [&] { started = run.start(root, error); });
    agent.startReplay();
    if (!started || !agent.currentMode().replays()) {
        session.messages() << "editor-cli replay: the replay did not start"
                           << (error.empty() ? "" : ": " + error) << "\n";
        return 1;
    }

    // Progress is drawn only when standard error is a terminal, and at most every 250 ms;
    // "\r\033[K" returns to the start of the line and clears it, so each update overwrites the one
    // before.
    const bool showProgress = ::isatty(STDERR_FILENO);
    auto lastShown = std::chrono::steady_clock::time_point {};
    while (agent.wantsReplayStep()) {
        agent.processNextReplay();
        if (showProgress && std::chrono::steady_clock::now() - lastShown > std::chrono::milliseconds(250)) {
            lastShown = std::chrono::steady_clock::now();
            session.messages() << "\r\033[Kreplaying row " << agent.lastPlayedRow() << " of " << rows
                               << std::flush;
        }
    }
    if (showProgress)
        session.messages() << "\r\033[K";
    const std::int32_t reached = agent.lastPlayedRow();
    const bool paused = agent.currentMode().replays();
    // A node is reported only for a pause with an --until condition and no node listener left; a
    // pause in any other case reports no node.
    BaseNode* found = paused && !arguments->until.empty() && job_level::nodeListeners().empty()
        ? agent.lastNewNode()
        : nullptr;
    // Stopping before the last row without a pause is a failure: for example, reaching 480 of 500
    // rows.
    const bool failed = !paused && reached < rows;
    // A log that ends before its run did (the recorded run was interrupted)
    // ends the same way: outstanding jobs are withdrawn.
    if (!paused && !run.finished())
        run.interrupt();

    flushAllTags();
    if (!writeFileAtomically(arguments->out, writeSgf(tree.get(), GoSgfSerializer()), &error)) {
        session.messages() << "editor-cli replay: the record could not be written to "
                           << arguments->out.string() << ": " << error << "\n";
        return 1;
    }
    // The record is written before the outcome is printed, also after a pause or a failure, so the
    // tree rebuilt so far is kept.
    if (found)
        out << "stopped at: " << describePath(found) << "\n";
    else if (paused)
        out << "paused\n";
    else
        out << (failed ? "failed" : "finished") << "\n";
    out << "rows: " << reached << " of " << rows << "\n";
    out << "record: " << arguments->out.string() << "\n";
    // Exit 0 for a replay that reached its end or stopped at the --until node; 1 for a failed
    // replay or a pause that found no node.
    return failed || (paused && !found) ? 1 : 0;
}
