#pragma once

#include <functional>
#include <string>

namespace job_level {

// A moment in local time, as the replay channel prints it.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The local time now, from the system clock unless a test installed its own
// source with setReplayClock.
LocalTime replayNow();
// An empty source restores the system clock.
void setReplayClock(std::function<LocalTime()> source);

// "2024-03-07 14:05:09.042"
std::string formatTimestamp(const LocalTime& time);
// "20240307-140509", the stamp in the names of logs and dump files.
std::string formatFileStamp(const LocalTime& time);

} // namespace job_level
