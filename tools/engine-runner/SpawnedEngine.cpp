/*
 * Runs an engine program as a child process with three non-blocking pipes and a pidfd, all driven
 * by the caller's PollLoop. start creates the pipes, spawns the program directly, keeps the
 * parent's ends and registers callbacks for standard output, standard error and the pidfd.
 * sendInput queues bytes and writes what the pipe takes, waiting for POLLOUT when it is full.
 * Output is cut into lines for onLine, while standard error keeps only its last kErrorTailSize
 * bytes. When the pidfd reports the end, the process is reaped, the remaining pipe data is
 * drained, and onExit receives the EngineExit.
 */
#include "engine-runner/SpawnedEngine.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// The spawned engine inherits this process's environment through this variable, which is passed to
// posix_spawnp.
extern char** environ;

namespace standin {

namespace {

// Bytes of standard error kept for the failure message; older bytes are dropped from the front.
constexpr std::size_t kErrorTailSize = 400;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Converts a rusage time to seconds: 2 s and 500000 µs give 2.5.
double seconds(const timeval& time)
{
    return time.tv_sec + time.tv_usec / 1e6;
}

// Closes only an open descriptor and always leaves -1, so a second call does nothing and later fd
// >= 0 checks see it as gone.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A pipe whose ends are closed on exec; the child's end is duplicated onto
// its standard stream by the spawn actions.
bool makePipe(int fds[2])
{
    return ::pipe2(fds, O_CLOEXEC) == 0;
}

} // namespace

// Skips a run of blanks, then takes the following run of non-blanks as one word, so leading,
// trailing and repeated blanks give no empty words: " -a  b\t" gives {"-a", "b"}, and an all-blank
// argument gives none.
std::vector<std::string> splitJobArgument(std::string_view argument)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < argument.size()) {
        while (i < argument.size() && isBlank(argument[i]))
            ++i;
        std::size_t start = i;
        while (i < argument.size() && !isBlank(argument[i]))
            ++i;
        if (i > start)
            words.emplace_back(argument.substr(start, i - start));
    }
    return words;
}

// Takes the cause from exited and exitCode, or from signal, then flattens the error tail: line
// ends and tabs become spaces, and outer spaces are cut. Exit code 1 with the tail "bad\n" gives
// "exit status 1: bad".
std::string describeEngineFailure(const EngineExit& exit)
{
    std::string text = exit.exited ? "exit status " + std::to_string(exit.exitCode)
                                   : "killed by signal " + std::to_string(exit.signal);
    std::string detail;
    for (char c : exit.errorTail)
        detail += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    // For an all-space string find_first_not_of gives npos and erase(0, npos) empties it, so a
    // blank tail adds nothing.
    detail.erase(0, detail.find_first_not_of(' '));
    while (!detail.empty() && detail.back() == ' ')
        detail.pop_back();
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

// The start time recorded here is what wallSeconds is measured from in onProcessEnded.
SpawnedEngine::SpawnedEngine(PollLoop& loop, Handlers handlers)
    : loop_(loop)
    , handlers_(std::move(handlers))
    , started_(std::chrono::steady_clock::now())
{
}

std::unique_ptr<SpawnedEngine> SpawnedEngine::start(PollLoop& loop, const std::string& program,
    const std::vector<std::string>& arguments, Handlers handlers, std::string& error)
{
    // A write to an engine that has just ended must not end this process.
    std::signal(SIGPIPE, SIG_IGN);

    // Each array holds a read end [0] and a write end [1]; each failure closes the pipes made
    // before it.
    int input[2], output[2], errors[2];
    if (!makePipe(input))
        return error = "cannot create pipes", nullptr;
    if (!makePipe(output)) {
        ::close(input[0]), ::close(input[1]);
        return error = "cannot create pipes", nullptr;
    }
    if (!makePipe(errors)) {
        ::close(input[0]), ::close(input[1]), ::close(output[0]), ::close(output[1]);
        return error = "cannot create pipes", nullptr;
    }

    // The actions run only in the child. The copies on fds 0, 1 and 2 lack the close-on-exec flag
    // and survive exec, while the originals close.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The engine gets the default signal dispositions (SIGPIPE included).
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // argv is the program name, then the arguments, then a null terminator; its pointers refer to
    // program and arguments, which outlive the posix_spawnp call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawnp searches PATH when program has no slash. It returns an error number instead of
    // setting errno, which is why strerror takes spawned.
    int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(output[1]);
    ::close(errors[1]);
    // The child's ends are closed above whether or not the spawn worked; while this process held
    // the write ends, output and errors would never reach end of file.
    if (spawned != 0) {
        ::close(input[1]), ::close(output[0]), ::close(errors[0]);
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return nullptr;
    }

    // The constructor is private, so new is used instead of make_unique.
    std::unique_ptr<SpawnedEngine> process(new SpawnedEngine(loop, std::move(handlers)));
    process->pid_ = pid;
    process->inputFd_ = input[1];
    process->outputFd_ = output[0];
    process->errorFd_ = errors[0];
    // Non-blocking ends let the read and write loops stop at EAGAIN instead of stalling the poll
    // loop.
    for (int fd : {input[1], output[0], errors[0]})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // pidfd_open is reached through syscall. Its descriptor becomes readable when the child ends,
    // so the loop sees the exit without SIGCHLD.
    process->pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // Returning here destroys process, and its destructor kills and reaps the child and closes the
    // pipes.
    if (process->pidFd_ < 0) {
        error = "cannot watch the engine process";
        return nullptr;
    }
    SpawnedEngine* self = process.get();
    loop.watch(self->outputFd_, POLLIN, [self](short) { self->onOutputReady(); });
    loop.watch(self->errorFd_, POLLIN, [self](short) { self->onErrorReady(); });
    loop.watch(self->pidFd_, POLLIN, [self](short) { self->onProcessEnded(); });
    return process;
}

// Descriptors are unwatched first. An unreaped child is then killed and waited for, so no zombie
// is left, and the descriptors are closed last.
SpawnedEngine::~SpawnedEngine()
{
    for (int fd : {inputFd_, outputFd_, errorFd_, pidFd_})
        if (fd >= 0)
            loop_.unwatch(fd);
    if (!reaped_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    closeFd(inputFd_);
    closeFd(outputFd_);
    closeFd(errorFd_);
    closeFd(pidFd_);
}

// Ignored once input is closed; otherwise the text goes after anything still queued, which keeps
// the order of the calls.
void SpawnedEngine::sendInput(std::string_view text)
{
    if (inputFd_ < 0)
        return;
    pendingInput_ += text;
    onInputReady();
}

// Only sends the signal; reaping and onExit wait for the pidfd callback. It is skipped after
// reaping, since the pid may then belong to another process.
void SpawnedEngine::kill()
{
    if (!reaped_ && pid_ > 0)
        ::kill(pid_, SIGKILL);
}

// Writes the queue until it is empty or the pipe is full, and a partial write removes only the
// bytes taken. On EAGAIN a POLLOUT watch resumes here; once the queue is empty, input is unwatched
// so that a writable pipe stops calling back.
void SpawnedEngine::onInputReady()
{
    while (!pendingInput_.empty()) {
        ssize_t written = ::write(inputFd_, pendingInput_.data(), pendingInput_.size());
        if (written < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                loop_.watch(inputFd_, POLLOUT, [this](short) { onInputReady(); });
                return;
            }
            // The engine closed its input: what it was sent is lost to it.
            pendingInput_.clear();
            closeInput();
            return;
        }
        pendingInput_.erase(0, static_cast<std::size_t>(written));
    }
    loop_.unwatch(inputFd_);
}

// Unwatching before closing keeps the loop from polling a descriptor number that may be reused.
void SpawnedEngine::closeInput()
{
    if (inputFd_ >= 0)
        loop_.unwatch(inputFd_);
    closeFd(inputFd_);
}

// Reads until the pipe has nothing more for now, or until end of file or an error closes it.
// Complete lines go to onLine in order, without "\n" or a trailing "\r", and a fragment waits in
// partialLine_: chunks "ab" and "c\r\nd" give "abc" and leave "d".
void SpawnedEngine::readOutput()
{
    char buffer[4096];
    while (outputFd_ >= 0) {
        ssize_t count = ::read(outputFd_, buffer, sizeof buffer);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (count <= 0) {
            loop_.unwatch(outputFd_);
            closeFd(outputFd_);
            return;
        }
        partialLine_.append(buffer, static_cast<std::size_t>(count));
        std::size_t lineEnd;
        while ((lineEnd = partialLine_.find('\n')) != std::string::npos) {
            std::string line = partialLine_.substr(0, lineEnd);
            partialLine_.erase(0, lineEnd + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (handlers_.onLine)
                handlers_.onLine(std::move(line));
        }
    }
}

void SpawnedEngine::onOutputReady()
{
    readOutput();
}

void SpawnedEngine::onErrorReady()
{
    readErrors();
}

// Reads one chunk per call, so each poll callback takes at most 4096 bytes; onProcessEnded loops
// over it to empty the pipe.
bool SpawnedEngine::readErrors()
{
    char buffer[4096];
    ssize_t count = ::read(errorFd_, buffer, sizeof buffer);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return false;
    if (count <= 0) {
        loop_.unwatch(errorFd_);
        closeFd(errorFd_);
        return false;
    }
    errorTail_.append(buffer, static_cast<std::size_t>(count));
    // Keeps only the last 400 bytes: when the tail reaches 1000 bytes, the first 600 are erased.
    if (errorTail_.size() > kErrorTailSize)
        errorTail_.erase(0, errorTail_.size() - kErrorTailSize);
    return true;
}

// A non-blocking wait4 confirms the pidfd readiness and supplies the child's CPU times; any other
// result leaves the watch in place.
void SpawnedEngine::onProcessEnded()
{
    int status = 0;
    rusage usage {};
    pid_t reaped = ::wait4(pid_, &status, WNOHANG, &usage);
    if (reaped != pid_)
        return;
    reaped_ = true;
    loop_.unwatch(pidFd_);
    closeFd(pidFd_);
    // Input is closed before draining, so no more writes go to the ended process.
    closeInput();
    // Whatever the engine wrote before it ended is in the pipes already.
    readOutput();
    // Repeats until readErrors finds nothing more or closes the pipe at end of file.
    while (errorFd_ >= 0 && readErrors()) { }
    // A last line without a line end is handed on here, so every line comes before onExit.
    if (!partialLine_.empty() && handlers_.onLine)
        handlers_.onLine(std::exchange(partialLine_, std::string()));

    EngineExit exit;
    exit.exited = WIFEXITED(status);
    // Only one of exitCode and signal is meaningful and the other stays 0; a SIGKILL from kill()
    // gives exited false and signal 9.
    exit.exitCode = exit.exited ? WEXITSTATUS(status) : 0;
    exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exit.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    exit.userSeconds = seconds(usage.ru_utime);
    exit.systemSeconds = seconds(usage.ru_stime);
    exit.errorTail = errorTail_;
    // The handler may destroy this object: nothing of it is used afterwards.
    auto onExit = handlers_.onExit;
    if (onExit)
        onExit(exit);
}

} // namespace standin
