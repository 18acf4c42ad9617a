/*
 * Test double of OperationInterfaceExtension that turns calls into one text each in calls, so a
 * test compares the whole sequence with one vector. Only submitJob, abortJob, sendJobinput, login
 * and the id-list selectWorker are recorded. The rest return kDone, or nullopt for jobArgument,
 * and record nothing.
 */
#pragma once

#include "grid/OperationInterfaceExtension.h"

#include <string>
#include <vector>

// Records the operations the grid windows call, one text each; jobs get
// ids from 1.
class RecordingOperations : public tarn::client::OperationInterfaceExtension {
public:
    std::int32_t submitJob(const tarn::client::JobDescription& job) override
    {
        // Example: prog, version 1, priority 2, argument "a b", one core, not abortable gives
        // "submit prog|1|2|a b|1|not abortable".
        calls.push_back("submit " + job.appName + "|" + job.appVersion + "|" + std::to_string(job.priority)
            + "|" + job.argument + "|" + std::to_string(job.cores)
            + (job.abortable ? "|abortable" : "|not abortable"));
        return nextJobId++;
    }
    int abortJob(std::int32_t jobId) override
    {
        calls.push_back("abort " + std::to_string(jobId));
        return kDone;
    }
    int sendJobinput(std::int32_t jobId, const std::string& input) override
    {
        calls.push_back("input " + std::to_string(jobId) + " " + input);
        return kDone;
    }
    int selectWorker(const std::vector<tarn::client::WorkerFilter>&, std::int32_t) override { return kDone; }
    int selectWorker(
        const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore) override
    {
        // Example: ids 3 and 5, priority 1 and max cores 6 give "select 3 5 priority 1 cores 6".
        std::string text = "select";
        for (std::int32_t id : workerIds)
            text += " " + std::to_string(id);
        calls.push_back(text + " priority " + std::to_string(priority) + " cores " + std::to_string(maxCore));
        return kDone;
    }
    std::optional<std::string> jobArgument(std::int32_t) const override { return std::nullopt; }
    int login(const std::string& name, const std::string&, const std::string&) override
    {
        calls.push_back("login " + name);
        return kDone;
    }
    int relogin() override { return kDone; }
    int disconnect() override { return kDone; }
    int askInfo() override { return kDone; }
    int askInfo(const std::string&) override { return kDone; }
    int askInfo(const std::vector<std::int32_t>&) override { return kDone; }

    std::vector<std::string> calls;
    // Returned, then incremented, by each submitJob.
    std::int32_t nextJobId = 1;
};
