#pragma once

#include "grid/JobDescription.h"
#include "grid/message/WorkerFilter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarn::client {

// What whoever runs jobs offers the job-level search: the grid client over
// the broker, or the local worker pool. Job ids are integers from 1, never
// reused by one implementation; every later event of a job
// (MiddlewareEventInterface) carries the id submitJob returned.
//
// Implementations never raise an event from inside one of these calls:
// events arrive later, from the event loop, so a caller may submit several
// jobs in one go and record each id before anything is reported.
class JobOperationInterfaceExtension {
public:
    // Result codes of the operations other than submitJob.
    static constexpr int kDone = 0;
    // The transport reported an error, or the job is not known.
    static constexpr int kFailed = 1;
    static constexpr int kNotLoggedIn = 7;
    static constexpr int kAlreadyLoggedIn = 8;

    virtual ~JobOperationInterfaceExtension() = default;

    // Queues the job and returns its id at once. A job that cannot be run
    // is reported dropped later, never refused here.
    virtual std::int32_t submitJob(const JobDescription& job) = 0;
    // Stops a queued or running job; it raises no further events.
    virtual int abortJob(std::int32_t jobId) = 0;
    // Hands text to a running job's standard input.
    virtual int sendJobinput(std::int32_t jobId, const std::string& input) = 0;
    // Restricts the workers that take jobs to those matching the filters.
    virtual int selectWorker(const std::vector<WorkerFilter>& filters, std::int32_t priority) = 0;
    // Restricts the workers that take jobs to the listed ones.
    virtual int selectWorker(
        const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore)
        = 0;
    // The command line of a job this side still knows (for the drop log);
    // nothing for an id it never issued or has forgotten.
    virtual std::optional<std::string> jobArgument(std::int32_t jobId) const = 0;
};

} // namespace tarn::client
