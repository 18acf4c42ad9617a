#pragma once

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace tarn::client {

// One FILTER of a WSELECT: the properties a selected worker must have. Every
// field is optional; a field at its default is not sent.
struct WorkerFilter {
    std::string ip;
    bool allowVirtual = true;
    std::string os;
    std::string hostName;
    std::string organization;
    std::int32_t coreNumber = 0;
    std::int32_t coreAvailable = 0;
    std::string cpuSpeed;
    std::string cpuUsage;
    std::string ramSize;
    std::string ramUsage;
    std::string intOps;
    std::string floatOps;

    // Appends the fields that differ from their defaults to filter: IP, VM
    // ("0" when virtual machines are not allowed), OS, HOSTNAME, ORG,
    // CORE_NUM and CORE_AVAILABLE (when greater than 0), CPU_SPEED,
    // CPU_USAGE, RAM_SIZE, RAN_USAGE, INOPS, FLOPS.
    void writeTo(tinyxml2::XMLElement& filter) const;
};

} // namespace tarn::client
