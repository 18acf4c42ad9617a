/*
 * Starts test programs with posix_spawn, feeding standard input once from a pipe that is then
 * closed and reading standard output back through a second pipe. stop kills and reaps the child,
 * and the destructor calls it. BrokerProcess builds on this to start jl-broker and take its port
 * from the first output line. makeAccountsFile runs jl-broker adduser, and freeLoopbackPort lets
 * the kernel choose an unused port.
 */
#include "grid/net/ChildProcess.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so the child inherits the test's environment.
extern char** environ;

ChildProcess::ChildProcess(
    const std::string& program, const std::vector<std::string>& arguments, const std::string& input)
{
    // Both pipes are close-on-exec so the child gets no stray pipe ends. The dup2 actions put
    // copies on fds 0 and 1, and those copies do not carry the flag.
    int output[2], feed[2];
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(feed, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    std::vector<char*> argv {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // If spawning fails, pid_ becomes -1: started() is false, stop does nothing, and readLine sees
    // end of output once the write end below is closed.
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(feed[0]);
    // The whole input goes out in one write, then the write end is closed, so the child sees end
    // of input right after it.
    if (!input.empty()) [[maybe_unused]]
        ssize_t written = ::write(feed[1], input.data(), input.size());
    ::close(feed[1]);
    output_ = output[0];
}

// Always a hard kill, so a test never waits on a child that ignores SIGTERM.
ChildProcess::~ChildProcess()
{
    stop(true);
    ::close(output_);
}

// Lines already buffered are returned without polling, so several lines from one read come back in
// later calls. The deadline is fixed once, so the timeout covers the whole call. A trailing
// partial line stays in buffer_.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready {output_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char chunk[4096];
        ssize_t count = ::read(output_, chunk, sizeof chunk);
        if (count <= 0)
            return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(count));
    }
}

// Resets pid_ after reaping, so a second call returns -1 without sending a signal. waitpid blocks
// until the child has exited.
int ChildProcess::stop(bool hard)
{
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, hard ? SIGKILL : SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

// The lambda builds the argument list inside the member initializer, because process is
// constructed before the body runs. A port of 0 lets the broker take any free port.
BrokerProcess::BrokerProcess(const std::vector<std::string>& arguments, int port)
    : process(JL_BROKER, [&] {
        std::vector<std::string> all = arguments;
        all.push_back("--listen");
        all.push_back("127.0.0.1:" + std::to_string(port));
        return all;
    }())
{
    std::optional<std::string> line = process.readLine();
    if (line && line->rfind("jl-broker listening on ", 0) == 0)
        this->port = std::stoi(line->substr(line->rfind(':') + 1));
}

// The pid and a per-process counter keep names apart across calls and across test processes
// running at once.
std::string makeAccountsFile()
{
    static int counter = 0;
    std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("jl-accounts-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Removes any leftover file of the same name before adduser writes a new one.
    std::filesystem::remove(file);
    // The password goes to adduser on standard input.
    ChildProcess adduser(JL_BROKER, {"adduser", "alice", "--accounts", file.string()}, "s3cret-pw\n");
    // The line comes once the file is written.
    if (!adduser.readLine())
        throw std::runtime_error("jl-broker adduser failed");
    return file.string();
}

// Binding to port 0 lets the kernel choose. The socket is closed before returning, so the port can
// be taken by someone else before the caller uses it.
int freeLoopbackPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}
