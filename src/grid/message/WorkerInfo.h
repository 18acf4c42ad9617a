/*
 * Holds one worker's description as a WINFO reports it: core counts as numbers, speed, usage and
 * size figures as text, and the worker's jobs.
 */
#pragma once

#include "grid/message/WorkerJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::client {

// The description of one worker carried by WINFO.
struct WorkerInfo {
    std::int32_t workerId = 0;
    std::string internalIp;
    std::string externalIp;
    std::string brokerIp;
    std::string brokerPort;
    bool virtualMachine = false;
    std::string os;
    std::string hostName;
    std::string organization;
    std::int32_t coreNumber = 0;
    std::int32_t coreAvailable = 0;
    std::int32_t coreUsed = 0;
    std::string cpuSpeed;
    std::string cpuUsage;
    std::string ramSize;
    std::string ramUsage;
    std::string intOps;
    std::string floatOps;
    // In document order.
    std::vector<WorkerJob> jobs;
    std::string description;

    // The defaulted equality compares every field, and jobs element by element. The same jobs in
    // another order therefore compare unequal.
    bool operator==(const WorkerInfo&) const = default;
};

} // namespace tarn::client
