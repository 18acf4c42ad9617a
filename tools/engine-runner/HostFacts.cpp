/*
 * Collects facts about the Linux host from gethostname, uname, the thread count, /proc/cpuinfo and
 * sysinfo. A source that fails leaves a fixed fallback value.
 */
#include "engine-runner/HostFacts.h"

#include <fstream>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace standin {

namespace {

// Takes the first "cpu MHz" line and drops leading spaces and the fraction, so "cpu MHz :
// 2400.000" gives "2400"; a matching line without a colon ends the search.
std::string cpuMegahertz()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("cpu MHz", 0) != 0)
            continue;
        std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            break;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        return value.substr(0, value.find('.'));
    }
    return "0";
}

} // namespace

HostFacts describeHost()
{
    HostFacts facts;
    char name[256] = {};
    // Passing size - 1 keeps the last byte zero, so a truncated name stays terminated; an empty
    // name becomes "localhost".
    facts.hostName = ::gethostname(name, sizeof name - 1) == 0 && name[0] ? name : "localhost";
    utsname system {};
    facts.os = ::uname(&system) == 0 ? std::string(system.sysname) + " " + system.release : "unknown";
    // hardware_concurrency may report 0; at least 1 keeps the division below defined.
    facts.cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    facts.cpuSpeed = cpuMegahertz();
    struct sysinfo info { };
    if (::sysinfo(&info) == 0) {
        // loads[0] is fixed-point, so it is scaled back by 1 << SI_LOAD_SHIFT; a load of 2.0 on 4
        // cores gives "50".
        double load = info.loads[0] / static_cast<double>(1 << SI_LOAD_SHIFT);
        facts.cpuUsage = std::to_string(static_cast<int>(load * 100 / facts.cores));
        // Sizes are counted in mem_unit, so they are multiplied in 64 bits before being turned
        // into MB.
        unsigned long long total = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
        unsigned long long free = static_cast<unsigned long long>(info.freeram) * info.mem_unit;
        facts.ramSize = std::to_string(total / (1024 * 1024));
        facts.ramUsage = std::to_string(total ? static_cast<int>((total - free) * 100 / total) : 0);
    }
    return facts;
}

} // namespace standin
