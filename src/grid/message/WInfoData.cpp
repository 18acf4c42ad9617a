/*
 * Reads a WINFO reply into a user id and one WorkerInfo. readWorker fills the worker fields in a
 * fixed order and then collects each JOB child through readJob. readFlag turns integer elements
 * into bools. Each helper returns false at the first missing or empty element, and readFrom turns
 * that into a logged -1. Fields filled before the failure keep their values.
 */
#include "grid/message/WInfoData.h"

#include "grid/XmlFields.h"

#include <tinyxml2.h>

namespace tarn::client {

using namespace common;

namespace {

// The element is read as an integer, so only a value of 1 gives true and any other number, such as
// 2, gives false; on a missing element the bool is not touched.
bool readFlag(const tinyxml2::XMLElement& parent, const char* name, bool& value)
{
    std::int32_t number = 0;
    if (!readInt(parent, name, number))
        return false;
    value = number == 1;
    return true;
}

// The && chain stops at the first missing element, so later job fields are left unset by this
// call.
bool readJob(const tinyxml2::XMLElement& element, WorkerJob& job)
{
    return readInt(element, "UID", job.userId) && readText(element, "USER_IP", job.userIp)
        && readText(element, "USER_NAME", job.userName) && readText(element, "TIME", job.time)
        && readInt(element, "PRIORITY", job.priority) && readFlag(element, "LOCKED", job.locked)
        && readText(element, "APP_NAME", job.appName);
}

// All nineteen scalar elements must be present before any JOB is looked at.
bool readWorker(const tinyxml2::XMLElement& root, WorkerInfo& worker)
{
    if (!(readInt(root, "WID", worker.workerId) && readText(root, "INIP", worker.internalIp)
            && readText(root, "EXIP", worker.externalIp) && readText(root, "BROKER_IP", worker.brokerIp)
            && readText(root, "BROKER_PORT", worker.brokerPort) && readFlag(root, "VM", worker.virtualMachine)
            && readText(root, "OS", worker.os) && readText(root, "HOSTNAME", worker.hostName)
            && readText(root, "ORG", worker.organization) && readInt(root, "CORE_NUM", worker.coreNumber)
            && readInt(root, "CORE_AVAILABLE", worker.coreAvailable)
            && readInt(root, "CORE_USED", worker.coreUsed) && readText(root, "CPU_SPEED", worker.cpuSpeed)
            && readText(root, "CPU_USAGE", worker.cpuUsage) && readText(root, "RAM_SIZE", worker.ramSize)
            && readText(root, "RAM_USAGE", worker.ramUsage) && readText(root, "INOPS", worker.intOps)
            && readText(root, "FLOPS", worker.floatOps) && readText(root, "DESC", worker.description)))
        return false;
    // Clearing first keeps a reused object from adding to jobs from an earlier read; a worker
    // without JOB children ends up with an empty list.
    worker.jobs.clear();
    for (const tinyxml2::XMLElement* element = root.FirstChildElement("JOB"); element;
         element = element->NextSiblingElement("JOB")) {
        WorkerJob job;
        // One incomplete JOB fails the whole worker, though the jobs before it remain in the list.
        if (!readJob(*element, job))
            return false;
        worker.jobs.push_back(std::move(job));
    }
    return true;
}

} // namespace

int WInfoData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readWorker(root, worker_))
        return failRead("WInfoData");
    return 0;
}

} // namespace tarn::client
