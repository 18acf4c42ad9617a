#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started by a test, with its standard output readable line by
// line (standard error goes to the test's). Killed when the object goes.
class ChildProcess {
public:
    ChildProcess(
        const std::string& program, const std::vector<std::string>& arguments, const std::string& input = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line of standard output, without its line end; nothing when
    // none comes in time or the output ended.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // SIGTERM (or SIGKILL) and waits; the exit status as waitpid gives it.
    int stop(bool hard = false);

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
};

// Starts jl-broker with the arguments and "--listen 127.0.0.1:PORT"
// (0 for any free port) and reads the port it listens on from its first line.
struct BrokerProcess {
    BrokerProcess(const std::vector<std::string>& arguments, int port = 0);
    ChildProcess process;
    int port = 0;
};

// A fresh accounts file holding user "alice" with password "s3cret-pw".
std::string makeAccountsFile();

// A loopback port that was free a moment ago.
int freeLoopbackPort();
