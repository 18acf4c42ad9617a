/*
 * Hands each written value, as text, to the attached DebugOutput. Writers take a shared lock so
 * many threads can write at once, while attach and detach take the lock exclusively.
 */
#include "base/DebugConsole.h"

#include <mutex>

DebugConsole& DebugConsole::operator<<(const std::string& text)
{
    send(text);
    return *this;
}

DebugConsole& DebugConsole::operator<<(const char* text)
{
    // A null or empty C string sends nothing.
    if (text && *text)
        send(text);
    return *this;
}

DebugConsole& DebugConsole::operator<<(char c)
{
    send(std::string(1, c));
    return *this;
}

DebugConsole& DebugConsole::operator<<(std::int32_t value)
{
    send(std::to_string(value));
    return *this;
}

DebugConsole& DebugConsole::operator<<(std::uint32_t value)
{
    send(std::to_string(value));
    return *this;
}

void DebugConsole::attachOutput(DebugOutput* output)
{
    std::unique_lock lock(mutex_);
    // Attaching the output that is already current does not detach it.
    if (output_ && output_ != output)
        output_->detach();
    output_ = output;
}

void DebugConsole::detachOutput()
{
    std::unique_lock lock(mutex_);
    if (output_)
        output_->detach();
    output_ = nullptr;
}

DebugOutput* DebugConsole::currentOutput() const
{
    std::shared_lock lock(mutex_);
    return output_;
}

void DebugConsole::send(const std::string& text)
{
    std::shared_lock lock(mutex_);
    if (output_)
        output_->write(text);
}

DebugConsole& debugConsole()
{
    // Created on first use and shared by the whole process.
    static DebugConsole console;
    return console;
}
