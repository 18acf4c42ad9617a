/*
 * Starts an engine program straight from its path with posix_spawn. Its standard input is the null
 * device, and its standard output and error go to two pipes whose read ends the parent keeps
 * non-blocking; a pidfd is also opened that becomes readable when the child ends. The event loop
 * watches these three descriptors: readOutput and readError empty a pipe until it would block,
 * drain takes what is left once the pidfd fired, and reap collects the status without waiting. A
 * child not yet reaped when the object is destroyed is killed with SIGKILL and waited for.
 */
#include "grid/EngineProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The child gets the parent's environment unchanged.
extern char** environ;

namespace {

// Setting fd to -1 after closing makes a second call on the same descriptor, as the destructor
// makes after readPipe closed a pipe, do nothing.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool makePipe(int ends[2])
{
    // Both ends close on exec, so no other child inherits them; the dup2 actions below give the
    // engine its own copies on 1 and 2, which stay open.
    return ::pipe2(ends, O_CLOEXEC) == 0;
}

} // namespace

std::vector<std::string> commandLineWords(const std::string& argument)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : argument) {
        // Newlines and carriage returns split too, and a run of separators yields no empty word: "
        // -a\t\tb " gives "-a" and "b".
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::unique_ptr<EngineProcess> EngineProcess::start(
    const std::filesystem::path& program, const std::vector<std::string>& arguments, std::string& error)
{
    int output[2] = {-1, -1};
    int errors[2] = {-1, -1};
    // Closing the first pipe's ends here leaves nothing open when the second pipe cannot be made.
    if (!makePipe(output) || !makePipe(errors)) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        closeFd(output[0]);
        closeFd(output[1]);
        return nullptr;
    }
    std::vector<std::string> words {program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into words, which must stay alive until posix_spawn returns; the list ends with
    // the null pointer exec requires.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    // The engine must not inherit a parent's ignored SIGPIPE or blocked signals.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    // posix_spawn, unlike posix_spawnp, does not search PATH, so program must name the file
    // itself.
    int code = ::posix_spawn(&pid, words.front().c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops its write ends so that a read reaches end of file once the engine and
    // anything holding its descriptors have closed them.
    closeFd(output[1]);
    closeFd(errors[1]);
    if (code != 0) {
        error = program.string() + ": " + std::strerror(code);
        closeFd(output[0]);
        closeFd(errors[0]);
        return nullptr;
    }
    std::unique_ptr<EngineProcess> process(new EngineProcess);
    process->pid_ = pid;
    process->output_ = output[0];
    process->error_ = errors[0];
    ::fcntl(process->output_, F_SETFL, O_NONBLOCK);
    ::fcntl(process->error_, F_SETFL, O_NONBLOCK);
    // The pidfd is what the event loop waits on to learn the engine ended, since the pipes can
    // stay open past that point.
    process->pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (process->pidFd_ < 0) {
        error = std::string("cannot watch the process: ") + std::strerror(errno);
        return nullptr; // the destructor kills and reaps it
    }
    return process;
}

EngineProcess::~EngineProcess()
{
    if (!reaped_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        // waitpid is retried after an interruption by a signal so the killed child is reaped
        // rather than left a zombie.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) { }
    }
    closeFd(pidFd_);
    closeFd(output_);
    closeFd(error_);
}

bool EngineProcess::readPipe(int& fd, std::string& into, std::size_t limit)
{
    char buffer[4096];
    while (fd >= 0) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            // Bytes beyond limit are still read and thrown away so the pipe keeps draining: with
            // limit 10 and 8 bytes held, a read of 5 appends 2.
            std::size_t room = limit > into.size() ? limit - into.size() : 0;
            into.append(buffer, std::min(room, static_cast<std::size_t>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Nothing more for now: the pipe stays open and the caller waits for the next readiness.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // End of file or a read error: the descriptor is closed, and the loop ends because fd is
        // now -1.
        closeFd(fd);
    }
    return false;
}

bool EngineProcess::readOutput(std::string& output, std::size_t limit)
{
    return readPipe(output_, output, limit);
}

bool EngineProcess::readError(std::string& text, std::size_t limit)
{
    return readPipe(error_, text, limit);
}

void EngineProcess::drain(std::string& output, std::string& text, std::size_t limit)
{
    // After the process ended, a pipe still open is held by a process it
    // left behind; what that one writes later is not the job's answer.
    readOutput(output, limit);
    readError(text, limit);
}

void EngineProcess::kill()
{
    if (!reaped_ && pid_ > 0)
        ::kill(pid_, SIGKILL);
}

std::optional<int> EngineProcess::reap()
{
    // Once reaped the pid may belong to another process, so reaped_ also keeps kill() and the
    // destructor from signalling it.
    if (reaped_ || pid_ <= 0)
        return std::nullopt;
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done != pid_)
        return std::nullopt;
    reaped_ = true;
    // A normal exit gives its code; death by SIGKILL (9) gives 137.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return status;
}
