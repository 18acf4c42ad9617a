#pragma once

#include <string>

namespace standin {

// What a worker tells about the machine it runs on. Every field has text.
struct HostFacts {
    std::string hostName;
    std::string os;
    // MHz of the first processor, "0" when unknown.
    std::string cpuSpeed;
    // Load of the last minute as a percentage of all cores.
    std::string cpuUsage = "0";
    // MB of memory, and the percentage in use.
    std::string ramSize = "0";
    std::string ramUsage = "0";
    int cores = 1;
};

HostFacts describeHost();

} // namespace standin
