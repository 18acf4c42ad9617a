/*
 * Runs a job-level search from one node of a record file and writes the grown tree back. Options
 * are parsed, the record is loaded, the start node is found by its path, and the database and
 * broker passwords come from the environment or are typed. With --log the run is recorded through
 * a replay agent into a new log. A PollEventLoop then drives the run until it finishes, with
 * Ctrl+C arriving through a pipe and a progress line shown on a terminal; the record is then
 * written to --out or back to the input file, and a summary is printed.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/CliReplaySession.h"
#include "app/cli/NodePath.h"
#include "app/cli/RecordLoader.h"
#include "app/cli/RunOptions.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "grid/EditorBrokerAgent.h"
#include "grid/PollEventLoop.h"
#include "joblevel/JobLevelRun.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "replay/ReplayAgent.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Environment variables tried first for the database and broker passwords, before the program
// falls back to a prompt.
constexpr const char* kPasswordVariable = "EDITOR_DB_PASSWORD";
constexpr const char* kBrokerPasswordVariable = "EDITOR_BROKER_PASSWORD";
// How long the broker has to take the login before the run is given up.
constexpr std::chrono::seconds kLoginWait {30};

// Ctrl+C reaches the event loop through a pipe; a second one ends the
// program at once (the handler is reset after the first).
int interruptPipe[2] = {-1, -1};

// Only write() is called here, which POSIX allows inside a signal handler. On a full non-blocking
// pipe the byte is dropped; a byte already waiting still wakes the loop.
extern "C" void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(interruptPipe[1], &byte, 1);
}

class InterruptGuard {
public:
    InterruptGuard()
    {
        // O_NONBLOCK keeps the handler's write from blocking on a full pipe, and O_CLOEXEC keeps
        // both ends out of programs this process execs. If the pipe cannot be made, no handler is
        // installed and Ctrl+C keeps its previous effect.
        if (::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &previous_);
        installed_ = true;
    }
    ~InterruptGuard()
    {
        // The previous SIGINT action is put back, and both ends are closed and reset to -1, so a
        // later guard starts from the same state.
        if (installed_)
            ::sigaction(SIGINT, &previous_, nullptr);
        for (int& fd : interruptPipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    int fd() const { return interruptPipe[0]; }

private:
    struct sigaction previous_ = {};
    bool installed_ = false;
};

// A password from the environment, or typed without echo on the terminal;
// never from the command line.
std::optional<std::string> password(const char* variable, const std::string& prompt, std::ostream& err)
{
    // A variable that is set but empty still gives an empty password.
    if (const char* fromEnvironment = std::getenv(variable))
        return std::string(fromEnvironment);
    if (!::isatty(STDIN_FILENO)) {
        err << "editor-cli run: set " << variable << " or run on a terminal to type the password\n";
        return std::nullopt;
    }
    err << prompt << ": " << std::flush;
    termios saved {};
    // Echo is turned off only when the terminal settings could be read, and the saved settings are
    // put back after the line. TCSAFLUSH drops input typed before each change.
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The newline the user typed was not echoed, so one is written to end the prompt line.
    err << "\n";
    return password;
}

// Whether the tables hold moves of an earlier run.
bool holdsMoves(DatabaseAdaptor& tables)
{
    // query returns 0 on success, and a failed query counts as no moves; the result is freed in
    // either case.
    const bool found
        = tables.query("SELECT 1 FROM " + tables.movesTable() + " LIMIT 1;") == 0 && tables.fetchRow();
    tables.freeResult();
    return found;
}

// The grid client's messages go to standard error; a refused login ends the
// wait for it.
class ConsoleBrokerHost : public BrokerAgentHost {
public:
    explicit ConsoleBrokerHost(std::ostream& err)
        : err_(err)
    {
    }
    void showMessage(const std::string& caption, const std::string& text) override
    {
        // "\r\033[K" clears any progress line before the message is written.
        err_ << "\r\033[K" << caption << ": " << text << "\n";
        // A refused login is recognised by this caption alone.
        if (caption == "Logging fails")
            loginRefused = true;
    }
    void repaintMainWindow() override { }
    void setJobCounters(int, int) override { }
    void connectionStateChanged() override { }

    bool loginRefused = false;

private:
    std::ostream& err_;
};

// Connects and logs in; once logged in, the agent reconnects and logs in
// again by itself whenever the connection is lost during the run.
bool loginToBroker(PollEventLoop& loop, EditorBrokerAgent& agent, ConsoleBrokerHost& host,
    const RunOptions& options, const std::string& secret, std::ostream& err)
{
    // connectTo and login only start the work. The loop then runs in 100 ms steps until the login
    // succeeds, is refused, the connection drops, or kLoginWait runs out.
    agent.connectTo(options.brokerHost, static_cast<std::uint16_t>(options.brokerPort));
    agent.login(options.brokerUser, secret, "");
    const auto until = std::chrono::steady_clock::now() + kLoginWait;
    while (!agent.loggedIn() && !host.loginRefused && agent.connected()
        && std::chrono::steady_clock::now() < until)
        loop.runOnce(std::chrono::milliseconds(100));
    if (agent.loggedIn()) {
        agent.setAutoReconnect(std::chrono::milliseconds(500));
        return true;
    }
    const std::string broker = options.brokerHost + ":" + std::to_string(options.brokerPort);
    err << "editor-cli run: ";
    // A refusal is reported first, then a lost connection; otherwise the wait ran out.
    if (host.loginRefused)
        err << "the broker refused the login of " << options.brokerUser << "\n";
    else if (!agent.connected())
        err << "no connection to the broker " << broker << "\n";
    else
        err << "no login at the broker " << broker << " within " << kLoginWait.count() << " s\n";
    return false;
}

std::string valueText(int value)
{
    // 1 and 2 are the proven values; 0 or any other value gives "not proven".
    return value == 1 ? "proven: Black wins" : value == 2 ? "proven: White wins" : "not proven";
}

std::string progressLine(const job_level::JobLevelRun::Progress& p)
{
    const double seconds = std::chrono::duration<double>(p.elapsed).count();
    // Jobs done are those submitted minus those still running: 120 submitted with 8 running gives
    // 112 done. The rate divides that by the elapsed seconds, and is 0 before any time has passed.
    const int done = p.jobsSubmitted - p.jobsRunning;
    std::string line = "jobs " + formatInt(done) + " done, " + formatInt(p.jobsRunning)
        + " running | positions " + formatInt(p.positionsCreated) + " | root ";
    if (p.rootWinRate)
        line += "win rate " + formatFixed(*p.rootWinRate, 3) + " for "
            + (p.rootMover == 1 ? "White" : "Black") + ", ";
    line += valueText(p.rootValue) + " | " + formatFixed(seconds > 0 ? done / seconds : 0.0, 1) + " jobs/s";
    return line;
}

} // namespace

int runRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    std::optional<RunOptions> options = parseRunOptions(args, error);
    if (!options) {
        err << "editor-cli run: " << error << "\n" << runUsage();
        return 2;
    }
    // The engine is checked only when no broker is given; access tests execution rights for the
    // real user.
    if (options->brokerHost.empty() && ::access(options->engine.c_str(), X_OK) != 0) {
        err << "editor-cli run: " << options->engine.string() << " is not a program this user can run\n";
        return 1;
    }
    RecordLoader loader;
    // load is true only for a complete read, so the run never starts on a record that was read in
    // part.
    if (!loader.load(options->file, err))
        return 1;
    // The node found here is where the search starts, and an unknown path ends the command.
    BaseNode* root = findNodeByPath(loader.root(), options->node, error);
    if (!root) {
        err << "editor-cli run: " << options->file << ": " << error << "\n";
        return 1;
    }
    job_level::JobLevelRun::Request request = runRequest(*options);
    // Every storage mode other than SQLite is given a database password.
    if (options->mode != StorageMode::SQLite) {
        std::optional<std::string> secret = password(
            kPasswordVariable, "Password for " + options->mysqlUser + "@" + options->mysqlHost, err);
        if (!secret)
            return 1;
        request.mysql.password = std::move(*secret);
    }

    // Recording: the replay agent stands between the search and the workers.
    std::unique_ptr<CliReplaySession> replay;
    if (!options->log.empty()) {
        // A log holds one run, so an existing file is refused instead of being appended to or
        // replaced.
        if (std::filesystem::exists(options->log)) {
            err << "editor-cli run: " << options->log.string() << " exists; a log holds one run\n";
            return 1;
        }
        if (!options->out.empty()
            && std::filesystem::weakly_canonical(options->out)
                == std::filesystem::weakly_canonical(options->log)) {
            err << "editor-cli run: the record and the log cannot be the same file\n";
            return 2;
        }
        replay = std::make_unique<CliReplaySession>(*options, err, false);
        // A logged run names its algorithm in the record, as the editor's runs do.
        if (!hasTag(loader.root(), "JLALG")) {
            addTagValue(loader.root(), "JLALG", "UCT");
            commitTags();
        }
        // The agent is set to log, its database is pointed at the log file, and it becomes the
        // run's interposer, so the search's traffic passes through it.
        replay->agent().setTargetMode(job_level::ReplayMode::fromId(job_level::ReplayMode::kLog));
        replay->agent().database().setPath(options->log);
        request.interposer = &replay->agent();
    }

    // While recording, errors go through the session's messages stream; otherwise they go straight
    // to err.
    auto messages = [&]() -> std::ostream& { return replay ? replay->messages() : err; };
    PollEventLoop loop;
    ConsoleBrokerHost brokerHost(err);
    EditorBrokerAgent broker(loop, brokerHost);
    if (!options->brokerHost.empty()) {
        std::optional<std::string> secret = password(kBrokerPasswordVariable,
            "Password for " + options->brokerUser + " at " + options->brokerHost, err);
        if (!secret || !loginToBroker(loop, broker, brokerHost, *options, *secret, err))
            return 1;
        // The broker agent becomes the run's grid client only after a successful login.
        request.gridClient = &broker;
    }
    // The guard is created only after the password prompts and the broker login, so Ctrl+C during
    // those keeps its previous effect. Its destructor restores the previous action on every return
    // below.
    InterruptGuard interrupt;
    job_level::JobLevelRun run(loop, std::move(request));
    if (!run.open(error)) {
        messages() << "editor-cli run: " << error << "\n";
        return 1;
    }
    // A replay answers jobs only: it rebuilds the tree from empty tables, so
    // a recorded run must start from them too.
    if (replay
        && holdsMoves(
            options->mode == StorageMode::SQLite ? run.storage().primary() : run.storage().mysql())) {
        messages() << "editor-cli run: the tables already hold a search tree, which a replay of "
                   << options->log.string()
                   << " could not rebuild; record into new tables (sqlite::memory:)\n";
        return 1;
    }
    if (!run.start(root, error)) {
        messages() << "editor-cli run: " << error << "\n";
        return 1;
    }
    // A run that started while the agent is not logging would go unrecorded, so it is interrupted
    // unless it has already finished.
    if (replay && !replay->agent().currentMode().logs() && !run.finished()) {
        run.interrupt();
        messages() << "editor-cli run: the run could not be recorded into " << options->log.string() << "\n";
        return 1;
    }
    bool interrupted = false;
    if (interrupt.fd() >= 0) {
        // All waiting bytes are drained so the descriptor does not stay readable, and the run is
        // asked to interrupt only once.
        loop.watch(interrupt.fd(), EventLoop::kReadable, [&](unsigned) {
            char bytes[16];
            while (::read(interrupt.fd(), bytes, sizeof bytes) > 0) { }
            if (!interrupted) {
                interrupted = true;
                run.interrupt();
            }
        });
    }
    const bool showProgress = ::isatty(STDERR_FILENO);
    auto lastShown = std::chrono::steady_clock::time_point {};
    // Each turn waits at most 200 ms for events, so the finished check and the progress line both
    // come round at least that often.
    while (!run.finished()) {
        loop.runOnce(std::chrono::milliseconds(200));
        if (showProgress && std::chrono::steady_clock::now() - lastShown > std::chrono::milliseconds(250)) {
            lastShown = std::chrono::steady_clock::now();
            err << "\r\033[K" << progressLine(run.progress()) << std::flush;
        }
    }
    if (showProgress)
        err << "\r\033[K";
    const job_level::JobLevelRun::Progress result = run.progress();
    broker.setEventListener(nullptr);
    broker.disconnect();

    flushAllTags();
    // Without --out, the input record is overwritten with the grown tree.
    const std::string target = options->out.empty() ? options->file : options->out;
    if (!writeFileAtomically(target, writeSgf(loader.root(), GoSgfSerializer()), &error)) {
        messages() << "editor-cli run: the record could not be written to " << target << ": " << error
                   << "\n";
        return 1;
    }
    // The record is written before the summary, also after an interrupt, so the search done so far
    // is kept.
    out << (interrupted ? "interrupted" : "finished") << "\n";
    out << "jobs: " << result.jobsSubmitted << "\n";
    out << "positions: " << result.positionsCreated << " new\n";
    out << "root: " << valueText(result.rootValue);
    if (result.rootWinRate)
        out << ", win rate " << formatFixed(*result.rootWinRate, 3) << " for "
            << (result.rootMover == 1 ? "White" : "Black");
    out << "\n";
    out << "time: " << formatFixed(std::chrono::duration<double>(result.elapsed).count(), 1) << " s\n";
    out << "record: " << target << "\n";
    if (replay)
        out << "log: " << options->log.string() << "\n";
    // 130 is 128 plus SIGINT's number 2, the exit status shells report for a program ended by
    // Ctrl+C.
    return interrupted ? 130 : 0;
}
