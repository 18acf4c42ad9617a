#pragma once

#include <filesystem>
#include <string>

namespace job_level::framework {

// The parameters of a best-first run ("Bfs.ini", section of the parameter
// set) and where its files go.
struct BfsSettings {
    // Jobs running at once; 0 or less: no limit.
    int maxCores = -1;
    // The run ends when it has created this many positions.
    int nodeLimit = 200000;
    int delayedExpandNodes = 49;
    std::string appName;
    std::string appVersion;
    // The run ends when it has submitted this many jobs; 0: no limit.
    int jobLimit = 0;
    // After this many jobs of one position failed (an unreadable result, a
    // dropped job) no further job goes to it in this run.
    int maxFailedJobs = 3;
    // Where "jobDropLog.txt" and the record snapshots are written.
    std::filesystem::path workFolder = ".";
};

} // namespace job_level::framework
