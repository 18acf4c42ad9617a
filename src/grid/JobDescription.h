#pragma once

#include <cstdint>
#include <string>

namespace tarn::client {

// What a job consists of: the program to run (by application name and
// version), how it is to be scheduled, and its command line.
struct JobDescription {
    std::string appName;
    std::string appVersion;
    std::int32_t priority = 0;
    // Cores the job needs; 1 is the default.
    std::int32_t cores = 1;
    // Only abortable jobs are aborted when a run is cancelled.
    bool abortable = false;
    // Expected and longest run time as the job settings give them (text).
    std::string avgTime;
    std::string maxTime;
    // The engine's command line after the program name: words separated by
    // blanks ("-mode jlmcts -conf_str PATH=;B[DD]:...").
    std::string argument;
};

} // namespace tarn::client
