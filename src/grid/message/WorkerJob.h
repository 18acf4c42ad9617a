#pragma once

#include <cstdint>
#include <string>

namespace tarn::client {

// One job running on a worker, as a WINFO reports it (a JOB element).
struct WorkerJob {
    std::int32_t userId = 0;
    std::string userIp;
    std::string userName;
    std::string time;
    std::int32_t priority = 0;
    bool locked = false;
    std::string appName;

    bool operator==(const WorkerJob&) const = default;
};

} // namespace tarn::client
