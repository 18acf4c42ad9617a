#pragma once

#include "base/DebugConsole.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace job_level {

// Levels of the replay channel. Each intercepted call has a pair: the first
// level carries the call's name and its "return" line, the next its arguments.
enum ReplayLevel : int {
    kLevelPlain = 0,
    kLevelPanic = 1,
    kLevelError = 2,
    kLevelInfo = 3,
    kLevelDebug = 4,
    kLevelEvent = 5,
    kLevelEventSend = 6,
    kLevelEventRecv = 7,
    kLevelEventArgs = 8,
    kLevelSubmitJob = 11,
    kLevelAbortJob = 13,
    kLevelSendJobinput = 15,
    kLevelSelectWorker = 17,
    kLevelAvailableWorker = 19,
    kLevelOnMessage = 21,
    kLevelJobAssignDone = 23,
    kLevelJobDropped = 25,
    kLevelCount = 27,
};

// The text sink of one levelled message. A stream over no sink (a level
// that is switched off) formats nothing and writes nothing.
class ReplayStream {
public:
    explicit ReplayStream(DebugOutput* sink)
        : sink_(sink)
    {
    }

    bool active() const { return sink_ != nullptr; }
    ReplayStream& operator<<(std::string_view text);
    ReplayStream& operator<<(const char* text) { return *this << std::string_view(text); }
    ReplayStream& operator<<(const std::string& text) { return *this << std::string_view(text); }
    ReplayStream& operator<<(std::int64_t value);
    ReplayStream& operator<<(int value) { return *this << static_cast<std::int64_t>(value); }
    // "true" or "false".
    ReplayStream& operator<<(bool value);

private:
    DebugOutput* sink_;
};

// The replay channel: a levelled, tagged text output separate from the debug
// console. It writes to a console target (the replay window while its GUI
// output is on) and, while the dump is on, to "jl-<stamp>.log" in the log
// folder. Levels 0 and 1 always reach the channel once the level table is
// built; the others only while switched on. Before the level table is built
// (and after resetLevelTable) every level is off. One process-wide instance,
// replayOutput(); everything runs on the GUI thread.
class ReplayDebugOutput : public DebugOutput {
public:
    ReplayDebugOutput() = default;
    ~ReplayDebugOutput() override;

    // Sends the text to the console target and the dump; an empty text is ignored.
    void write(const std::string& text) override;
    void saveText(const std::string& path) override;
    void clear() override;
    // Closes the dump, then hands reserved() and detach() to the console target.
    void detach() override;
    // The console target's reserved(), then a flush of the dump file.
    void reserved() override;

    // The console target; nullptr makes it the inert output. Not owned.
    void setConsole(DebugOutput* console);
    DebugOutput* console() const { return console_; }

    // Where dump files go; "log" below the working directory unless changed.
    void setLogFolder(std::filesystem::path folder) { logFolder_ = std::move(folder); }
    // Turning on names a new dump file; it is opened (appending) at the first
    // write afterwards. Turning off closes it after a blank line.
    void setDump(bool on);
    bool dumpOn() const { return !dumpPath_.empty(); }
    const std::filesystem::path& dumpPath() const { return dumpPath_; }

    // Levels 0 and 1 on the channel, every other level off.
    void buildLevelTable();
    // Every level off again (the window that built the table is gone).
    void resetLevelTable();
    // False for levels 0 and 1 and for unknown levels; nothing changes then.
    bool setLevelEnabled(int level, bool on);
    bool levelEnabled(int level) const;

    // Starts a message at the level: the line end of an open line, the time
    // when timestamps are on, and the level's tag. The caller writes the
    // message to the returned stream, without a line end.
    ReplayStream stream(int level);
    // As stream, indented by the trace prefix: a negative change first takes
    // two spaces per step off the prefix, a positive one adds them after.
    ReplayStream trace(int depthChange, int level);

    void setTimestamps(bool on) { timestamps_ = on; }
    bool timestamps() const { return timestamps_; }
    // Forgets that the last text left a line open (the console was cleared).
    void clearLineOpen() { lineOpen_ = false; }

    static const char* tag(int level);

private:
    void openPendingDump();
    void closeDump();

    DebugOutput* console_ = nullptr;
    std::array<bool, kLevelCount> levelOn_ {};
    bool tableBuilt_ = false;
    bool lineOpen_ = false;
    bool timestamps_ = false;
    std::string tracePrefix_;
    std::filesystem::path logFolder_ = "log";
    std::filesystem::path dumpPath_;
    std::string dumpStartTime_;
    std::ofstream dumpFile_;
};

ReplayDebugOutput& replayOutput();

// Shorthands for replayOutput().stream(level) and .trace(change, level).
inline ReplayStream replayLog(int level)
{
    return replayOutput().stream(level);
}
inline ReplayStream replayTrace(int depthChange, int level)
{
    return replayOutput().trace(depthChange, level);
}

} // namespace job_level
