/*
 * Writes one worker filter as child elements of a FILTER element. Each field is written only when
 * it differs from its default, so the broker receives only the constraints that were actually set.
 */
#include "grid/message/WorkerFilter.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

namespace {

void appendIfSet(tinyxml2::XMLElement& filter, const char* name, const std::string& value)
{
    if (!value.empty())
        appendText(filter, name, value);
}

void appendIfPositive(tinyxml2::XMLElement& filter, const char* name, std::int32_t value)
{
    // Zero and negative counts both mean no constraint. For example, coreNumber -1 writes nothing.
    if (value > 0)
        appendInt(filter, name, value);
}

} // namespace

void WorkerFilter::writeTo(tinyxml2::XMLElement& filter) const
{
    appendIfSet(filter, "IP", ip);
    // allowVirtual defaults to true, so VM is only ever written as "0" and never as "1".
    if (!allowVirtual)
        appendText(filter, "VM", "0");
    appendIfSet(filter, "OS", os);
    appendIfSet(filter, "HOSTNAME", hostName);
    appendIfSet(filter, "ORG", organization);
    appendIfPositive(filter, "CORE_NUM", coreNumber);
    appendIfPositive(filter, "CORE_AVAILABLE", coreAvailable);
    appendIfSet(filter, "CPU_SPEED", cpuSpeed);
    appendIfSet(filter, "CPU_USAGE", cpuUsage);
    appendIfSet(filter, "RAM_SIZE", ramSize);
    // The filter's element is RAN_USAGE; WINFO reports RAM_USAGE.
    appendIfSet(filter, "RAN_USAGE", ramUsage);
    appendIfSet(filter, "INOPS", intOps);
    appendIfSet(filter, "FLOPS", floatOps);
}

} // namespace tarn::client
