// Jobs per second through the grid client and jl-broker with instant engine
// answers (/bin/echo), the grid log at level 4:
//
//     grid_throughput [--mode broker|nats|pool] [--jobs N] [--slots K]
//
// broker: jl-broker runs the jobs on K local engine processes; nats: on two
// jl-worker processes of K/2 slots each behind a private NATS server; pool:
// the search's local worker pool runs them on K processes, with no broker,
// for comparison. Prints jobs per second, the client's CPU time per job and,
// through a broker, documents per job (read and written by the client) and
// bytes per job on the client's connection (both ways).
#include "grid/EditorBrokerAgent.h"
#include "grid/GridLog.h"
#include "grid/LocalWorkerPool.h"
#include "grid/MiddlewareEventInterface.h"
#include "grid/PollEventLoop.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Spawns a program with its standard input fed from one pipe and its standard output read back
// through another, standard error going to /dev/null. It owns the child's process id and the read
// end of the output pipe until destruction.
class Child {
public:
    Child(const std::string& program, std::vector<std::string> arguments, const std::string& input = {})
    {
        // output carries the child's standard output to this process; feed carries this process's
        // input to the child's standard input.
        int output[2], feed[2];
        ::pipe(output);
        ::pipe(feed);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The child must not keep the parent's ends: a write end of feed left open in the child
        // would keep its standard input from ever reaching end of file.
        posix_spawn_file_actions_addclose(&actions, output[0]);
        posix_spawn_file_actions_addclose(&actions, feed[1]);
        // argv[0] is the program path. The arguments are moved into arguments_ first, so the char
        // pointers taken from them stay valid through the spawn call.
        std::vector<char*> argv {const_cast<char*>(program.c_str())};
        for (std::string& argument : arguments_ = std::move(arguments))
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        ::close(feed[0]);
        // The whole input goes in one write, then feed is closed so the child sees end of input
        // after it. For example, adduser gets "bench-pw\n" this way.
        if (!input.empty()) [[maybe_unused]]
            ssize_t written = ::write(feed[1], input.data(), input.size());
        ::close(feed[1]);
        output_ = output[0];
    }
    // Sends SIGTERM and reaps the child. For a temporary such as the adduser Child in main, this
    // runs at the end of the full expression, after its readLine returns.
    ~Child()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        ::close(output_);
    }
    // Reads one byte at a time, so anything after the newline stays in the pipe for the next call.
    // It stops at a newline (not included), at end of file, on a read failure, or after 10 seconds
    // with no data. It returns what was read so far, which may be empty.
    std::string readLine()
    {
        std::string line;
        char c;
        pollfd ready {output_, POLLIN, 0};
        while (::poll(&ready, 1, 10000) > 0 && ::read(output_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::vector<std::string> arguments_;
};

// Binds to port 0 on loopback so the kernel chooses an unused port. It reads that number back with
// getsockname, closes the socket and returns the port for nats-server to listen on.
int freePort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Remembers the client's socket, to read its byte counts at the end.
class CountingLoop : public PollEventLoop {
public:
    // Pipes and other descriptors fail getsockopt or are not SOCK_STREAM. Only stream sockets are
    // recorded, and a later one overwrites an earlier one, so after login this holds the agent's
    // connection.
    WatchId watch(int fd, unsigned events, std::function<void(unsigned)> onReady) override
    {
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM)
            socketFd = fd;
        return PollEventLoop::watch(fd, events, std::move(onReady));
    }
    // -1 until a stream socket is watched. main reads TCP_INFO from it after the run.
    int socketFd = -1;
};

// Host for the agent with no window: messages go to standard error and every other notification is
// dropped.
class NullHost : public BrokerAgentHost {
public:
    void showMessage(const std::string& caption, const std::string& text) override
    {
        std::cerr << caption << ": " << text << "\n";
    }
    void repaintMainWindow() override { }
    void setJobCounters(int, int) override { }
    void connectionStateChanged() override { }
};

// Keeps the grid busy: one job for every free worker until all are out.
class Driver : public job_level::framework::MiddlewareEventInterface {
public:
    Driver(tarn::client::JobOperationInterfaceExtension& runner, int jobs)
        : runner_(runner)
        , left_(jobs)
    {
    }
    // Each call submits one job until left_ reaches zero; later offers are ignored, so exactly the
    // requested number of jobs is submitted.
    void onAvailableWorker() override
    {
        if (left_ == 0)
            return;
        --left_;
        tarn::client::JobDescription job;
        job.appName = "echo";
        job.appVersion = "1";
        job.priority = 5;
        job.argument = "B[DC] WR[0.5] CWIN[0] LAST[0]";
        runner_.submitJob(job);
    }
    // main's loops read these counters: done plus dropped reaching the job count ends a run, and
    // answered counts result messages.
    void onMessage(std::int32_t, const std::string&) override { ++answered; }
    void onJobAssignDone(std::int32_t) override { }
    void onJobDropped(std::int32_t, std::int32_t) override { ++dropped; }
    void onJobDone(std::int32_t, std::int32_t) override { ++done; }
    void onMessageDelayed(std::int32_t, std::int32_t, const std::string&) override { }

    int answered = 0;
    int done = 0;
    int dropped = 0;

private:
    tarn::client::JobOperationInterfaceExtension& runner_;
    // Jobs not yet submitted.
    int left_;
};

} // namespace

int main(int argc, char** argv)
{
    std::string mode = "broker";
    int jobs = 2000;
    int slots = 2;
    // Options are read in pairs. A trailing option without a value and any unknown option are
    // ignored, and std::stoi throws on a non-numeric count.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--mode")
            mode = argv[i + 1];
        else if (option == "--jobs")
            jobs = std::stoi(argv[i + 1]);
        else if (option == "--slots")
            slots = std::stoi(argv[i + 1]);
    }
    // User plus system CPU seconds of this process. For example, 1 s 200000 us user and 0 s 300000
    // us system gives 1.5.
    auto cpu = [] {
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    // No broker, folder or log: the pool spawns the /bin/echo workers itself on this loop.
    if (mode == "pool") {
        PollEventLoop loop;
        tarn::client::LocalWorkerPool::Settings settings;
        settings.program = "/bin/echo";
        settings.workers = slots;
        tarn::client::LocalWorkerPool pool(loop, settings);
        Driver driver(pool, jobs);
        pool.setEventListener(&driver);
        const double cpuBefore = cpu();
        auto start = std::chrono::steady_clock::now();
        // The pool offers a worker only when one frees up: fill them first.
        for (int slot = 0; slot < slots; ++slot)
            driver.onAvailableWorker();
        // Each runOnce waits at most 100 ms, and the loop ends once every job is either done or
        // dropped.
        while (driver.done + driver.dropped < jobs)
            loop.runOnce(std::chrono::milliseconds(100));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("mode pool, %d slots, %d jobs (%d answered, %d dropped) in %.2f s\n", slots, jobs,
            driver.answered, driver.dropped, seconds);
        std::printf("client CPU per job %.0f us (engine processes started by the client included)\n",
            (cpu() - cpuBefore) / jobs * 1e6);
        std::printf("jobs/s %.0f\n", jobs / seconds);
        return 0;
    }
    // A per-process folder holds the accounts file and the grid log; it is removed at the end.
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("grid-throughput-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string accounts = (folder / "accounts").string();
    // readLine waits for adduser's first output line, or 10 seconds of silence, before the
    // temporary is destroyed and terminated.
    Child(JL_BROKER, {"adduser", "bench", "--accounts", accounts}, "bench-pw\n").readLine();

    // Declared before broker, so the broker is terminated before the NATS server and the workers.
    std::vector<std::unique_ptr<Child>> helpers;
    // Listening on port 0 lets the broker choose its port, which it reports on its first output
    // line.
    std::vector<std::string> brokerArguments {"--accounts", accounts, "--listen", "127.0.0.1:0"};
    if (mode == "nats") {
        int natsPort = freePort();
        std::string url = "nats://127.0.0.1:" + std::to_string(natsPort);
        helpers.push_back(std::make_unique<Child>("/usr/sbin/nats-server",
            std::vector<std::string> {"-a", "127.0.0.1", "-p", std::to_string(natsPort)}));
        ::usleep(300000);
        // Each worker gets max(1, slots / 2) slots. For example, slots 5 gives 2 each, 4 in all,
        // and slots 1 gives 1 each.
        for (int w = 0; w < 2; ++w) {
            helpers.push_back(std::make_unique<Child>(JL_WORKER,
                std::vector<std::string> {"--nats", url, "--engine", "/bin/echo", "--slots",
                    std::to_string(std::max(1, slots / 2))}));
            // Waits for each worker's first output line before starting the next.
            helpers.back()->readLine();
        }
        brokerArguments.insert(brokerArguments.end(), {"--nats", url});
    } else {
        brokerArguments.insert(
            brokerArguments.end(), {"--engine", "/bin/echo", "--slots", std::to_string(slots)});
    }
    Child broker(JL_BROKER, brokerArguments);
    std::string line = broker.readLine();
    // The port is the text after the last colon. For example, "...127.0.0.1:41234" gives 41234.
    // std::stoi throws if no number follows.
    int port = std::stoi(line.substr(line.rfind(':') + 1));

    // Started before connecting, so every document of the session lands in the file counted below.
    tarn::common::gridLog().start(folder);
    CountingLoop loop;
    NullHost host;
    EditorBrokerAgent agent(loop, host);
    Driver driver(agent, jobs);
    agent.setEventListener(&driver);
    agent.connectTo("127.0.0.1", static_cast<std::uint16_t>(port));
    agent.login("bench", "bench-pw", "");
    // connectTo and login only start the exchange; the loop must run until the broker accepts the
    // login.
    while (!agent.loggedIn())
        loop.runOnce(std::chrono::milliseconds(100));
    if (mode == "nats") {
        // The workers announce themselves within a few seconds.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until)
            loop.runOnce(std::chrono::milliseconds(100));
    }
    // Measurement starts after login. In broker mode, jobs start only when the agent reports a
    // free worker through Driver.
    const double cpuBefore = cpu();
    auto start = std::chrono::steady_clock::now();
    while (driver.done + driver.dropped < jobs)
        loop.runOnce(std::chrono::milliseconds(100));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double clientCpu = cpu() - cpuBefore;

    // tcpi_bytes_acked counts bytes the client sent that the broker acknowledged, and
    // tcpi_bytes_received counts bytes the client received. Both cover the whole connection, login
    // included.
    tcp_info info {};
    socklen_t length = sizeof info;
    ::getsockopt(loop.socketFd, IPPROTO_TCP, TCP_INFO, &info, &length);
    // Closed before reading, so the file holds everything written.
    tarn::common::gridLog().close();
    std::ifstream log(folder / tarn::common::GridLog::kFileName);
    long documents = 0;
    std::string logLine;
    // A line counts once if it contains "[receive]" or "[post]", even when both appear.
    while (std::getline(log, logLine))
        documents
            += logLine.find("[receive]") != std::string::npos || logLine.find("[post]") != std::string::npos;

    std::printf("mode %s, %d slots, %d jobs (%d answered, %d dropped) in %.2f s\n", mode.c_str(), slots, jobs,
        driver.answered, driver.dropped, seconds);
    std::printf("client CPU per job %.0f us (grid log at level 4 included)\n", clientCpu / jobs * 1e6);
    // For example, 3,000,000 bytes acknowledged plus 1,000,000 received over 2000 jobs prints
    // bytes/job 2000.
    std::printf("jobs/s %.0f\ndocuments/job %.2f\nbytes/job %.0f (client wrote %.0f, read %.0f)\n",
        jobs / seconds, static_cast<double>(documents) / jobs,
        static_cast<double>(info.tcpi_bytes_acked + info.tcpi_bytes_received) / jobs,
        static_cast<double>(info.tcpi_bytes_acked) / jobs,
        static_cast<double>(info.tcpi_bytes_received) / jobs);
    agent.disconnect();
    std::filesystem::remove_all(folder);
    return 0;
}
