#pragma once

#include <cstdint>
#include <string>

namespace tarn::client {

// The job notifications of a client agent, one per job command of the
// broker, with the command's fields.
class JobHandlerInterface {
public:
    virtual ~JobHandlerInterface() = default;
    // JSUBMIT_ACK.
    virtual void onJobSubmitted(std::int32_t jobId, const std::string& code, const std::string& message) = 0;
    // JNEXT: the broker wants a job.
    virtual void onNextJobWanted() = 0;
    // JMSG.
    virtual void onJobMessage(std::int32_t jobId, std::int32_t workerId, const std::string& appName,
        const std::string& appVersion, const std::string& message)
        = 0;
    // JDONE with the worker's STIME, UTIME and KTIME texts.
    virtual void onJobDone(std::int32_t jobId, std::int32_t workerId, const std::string& stime,
        const std::string& utime, const std::string& ktime)
        = 0;
    // JFAIL and JDROP (their CODE and MSG are not passed on).
    virtual void onJobFailed(std::int32_t jobId, std::int32_t workerId) = 0;
    virtual void onJobDropped(std::int32_t jobId, std::int32_t workerId) = 0;
    // JDOING.
    virtual void onJobDoing(std::int32_t jobId, std::int32_t workerId) = 0;
    // JASSIGNDONE.
    virtual void onJobAssigned(std::int32_t jobId) = 0;
    // JABORT_ACK, whatever its code.
    virtual void onJobAborted(
        std::int32_t jobId, std::int32_t workerId, const std::string& code, const std::string& message)
        = 0;
};

} // namespace tarn::client
