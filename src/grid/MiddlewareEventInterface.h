#pragma once

#include <cstdint>
#include <string>

namespace job_level::framework {

// The events of the jobs that a job-level search submitted through
// tarn::client::JobOperationInterfaceExtension, raised by whoever runs them
// (the grid client over the broker, the local worker pool) on the thread of
// the event loop, one at a time and never from inside a job operation.
// Every event carries the id that submitJob returned; a listener ignores
// ids it does not know (an earlier run's, an aborted job's).
//
// Order for one job: onJobAssignDone when a worker takes it, then either
// onMessage (its result) followed by onJobDone, or onJobDropped. Aborted
// jobs raise nothing more.
class MiddlewareEventInterface {
public:
    virtual ~MiddlewareEventInterface() = default;

    // A worker is free: the listener may submit one job now. Raised once
    // for every worker that becomes free.
    virtual void onAvailableWorker() = 0;
    // The job's answer: what the engine wrote.
    virtual void onMessage(std::int32_t jobId, const std::string& message) = 0;
    // A worker took the job.
    virtual void onJobAssignDone(std::int32_t jobId) = 0;
    // The job will never report: its worker was lost, its process failed or
    // ran out of time, or it was refused. workerId is 0 when no worker had it.
    virtual void onJobDropped(std::int32_t jobId, std::int32_t workerId) = 0;
    // The job ended after its message. A job that ends without having sent
    // one is taken for dropped by the listener.
    virtual void onJobDone(std::int32_t jobId, std::int32_t workerId) = 0;
    // A message whose handling is to be deferred by sleep.
    virtual void onMessageDelayed(std::int32_t jobId, std::int32_t sleep, const std::string& message) = 0;
};

} // namespace job_level::framework
