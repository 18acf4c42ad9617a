#pragma once

#include "engine-runner/PollLoop.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace standin {

// How an engine process ended.
struct EngineExit {
    // Ended by exit() rather than by a signal.
    bool exited = false;
    int exitCode = 0;
    int signal = 0;
    double wallSeconds = 0;
    double userSeconds = 0;
    double systemSeconds = 0;
    // The last bytes the engine wrote on standard error.
    std::string errorTail;

    bool succeeded() const { return exited && exitCode == 0; }
};

// "exit status N" or "killed by signal N", then what the engine wrote on
// standard error, on one line.
std::string describeEngineFailure(const EngineExit& exit);

// A job's command line as argument words: the text cut at blanks. No shell
// is involved, so quotes and other shell syntax mean nothing.
std::vector<std::string> splitJobArgument(std::string_view argument);

// One running engine: the program started directly (no shell) with pipes on
// its standard streams, watched by the loop. Standard output is handed on in
// lines without their line ends ("\n" or "\r\n"; the last line may have
// had none); onExit comes once, after every line, and may destroy this
// object.
class SpawnedEngine {
public:
    struct Handlers {
        std::function<void(std::string line)> onLine;
        std::function<void(const EngineExit& exit)> onExit;
    };

    // Null with a message in error when the program cannot be started.
    static std::unique_ptr<SpawnedEngine> start(PollLoop& loop, const std::string& program,
        const std::vector<std::string>& arguments, Handlers handlers, std::string& error);

    // Kills a process that still runs and waits for it.
    ~SpawnedEngine();
    SpawnedEngine(const SpawnedEngine&) = delete;
    SpawnedEngine& operator=(const SpawnedEngine&) = delete;

    // Queues text for the engine's standard input.
    void sendInput(std::string_view text);
    // Ends the engine with SIGKILL; onExit follows from the loop.
    void kill();
    pid_t pid() const { return pid_; }

private:
    SpawnedEngine(PollLoop& loop, Handlers handlers);

    void onOutputReady();
    void onErrorReady();
    // Reads one chunk of standard error; false when nothing more is there now.
    bool readErrors();
    void onInputReady();
    void onProcessEnded();
    void readOutput();
    void closeInput();

    PollLoop& loop_;
    Handlers handlers_;
    pid_t pid_ = -1;
    int pidFd_ = -1;
    int inputFd_ = -1;
    int outputFd_ = -1;
    int errorFd_ = -1;
    bool reaped_ = false;
    std::chrono::steady_clock::time_point started_;
    std::string pendingInput_;
    std::string partialLine_;
    std::string errorTail_;
};

} // namespace standin
