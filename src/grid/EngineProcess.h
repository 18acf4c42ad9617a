#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// One run of an engine program: started directly (no shell) with standard
// input from the null device and standard output and error on pipes, and a
// process descriptor that becomes readable when it ends. Destroying a
// process that still runs kills it and reaps it.
class EngineProcess {
public:
    // Nothing, with error set, when the program could not be started.
    static std::unique_ptr<EngineProcess> start(
        const std::filesystem::path& program, const std::vector<std::string>& arguments, std::string& error);
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    int outputFd() const { return output_; }
    int errorFd() const { return error_; }
    // Readable once the process has ended.
    int processFd() const { return pidFd_; }
    pid_t pid() const { return pid_; }

    // Appends what can be read now without waiting, up to limit bytes in
    // all; false once the pipe reached its end (it is then closed).
    bool readOutput(std::string& output, std::size_t limit);
    bool readError(std::string& text, std::size_t limit);
    // Reads both pipes to their end (the process must have ended).
    void drain(std::string& output, std::string& text, std::size_t limit);

    void kill();
    // The exit status once the process ended (a signal gives 128 + its
    // number); nothing while it runs.
    std::optional<int> reap();

private:
    EngineProcess() = default;
    static bool readPipe(int& fd, std::string& into, std::size_t limit);

    pid_t pid_ = -1;
    int pidFd_ = -1;
    int output_ = -1;
    int error_ = -1;
    bool reaped_ = false;
};

// The words of a job's command line: split at blanks and tabs, with no
// quoting or expansion, so no character of the text can do more than be
// part of an argument.
std::vector<std::string> commandLineWords(const std::string& argument);
