/*
 * Supplies the replay channel's current local time and prints it in two fixed layouts. replayNow
 * asks a source installed with setReplayClock and otherwise reads the system clock;
 * formatTimestamp renders a LocalTime for log lines and formatFileStamp renders it for file names.
 */
#include "replay/ReplayClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace job_level {

namespace {

// A function-local static, so the source exists on first use whatever the static initialisation
// order; it stays empty until setReplayClock is called.
std::function<LocalTime()>& clockSource()
{
    static std::function<LocalTime()> source;
    return source;
}

LocalTime systemNow()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Milliseconds since the epoch modulo 1000 give the fraction of the current second, e.g.
    // 1234567 ms gives 567.
    auto millis
        = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3.
    return LocalTime {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec, static_cast<int>(millis)};
}

} // namespace

LocalTime replayNow()
{
    // An empty std::function tests false, so setReplayClock({}) goes back to the system clock.
    return clockSource() ? clockSource()() : systemNow();
}

void setReplayClock(std::function<LocalTime()> source)
{
    clockSource() = std::move(source);
}

std::string formatTimestamp(const LocalTime& time)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year, time.month, time.day,
        time.hour, time.minute, time.second, time.millisecond);
    return text;
}

std::string formatFileStamp(const LocalTime& time)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
        time.minute, time.second);
    return text;
}

} // namespace job_level
