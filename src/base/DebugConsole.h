#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>

// A text output that the debug console (or the replay trace) writes to.
// write() may be called from any thread and must not block waiting for
// another thread: an output that owns a window posts the text to it.
class DebugOutput {
public:
    virtual ~DebugOutput() = default;
    virtual void write(const std::string& text) = 0;
    virtual void saveText(const std::string& path) = 0;
    virtual void clear() { }
    // Called when the output stops being the console's current output.
    virtual void detach() { }
    virtual void reserved() { }
};

// The process-wide diagnostics channel. Every writer hands one text to the
// current output and returns the console, so writes chain:
//     debugConsole() << "parse failed : " << log << "\r\n";
// Without a current output the text is discarded. Lines end in "\r\n".
class DebugConsole {
public:
    DebugConsole& operator<<(const std::string& text);
    // Nothing is written for an empty text.
    DebugConsole& operator<<(const char* text);
    DebugConsole& operator<<(char c);
    DebugConsole& operator<<(std::int32_t value);
    DebugConsole& operator<<(std::uint32_t value);

    // The previous output, if any, is detached first. The output stays owned
    // by the caller, who must detach it before destroying it.
    void attachOutput(DebugOutput* output);
    void detachOutput();
    DebugOutput* currentOutput() const;

private:
    void send(const std::string& text);

    mutable std::shared_mutex mutex_;
    DebugOutput* output_ = nullptr;
};

DebugConsole& debugConsole();
