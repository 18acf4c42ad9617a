#pragma once

#include <cstdint>
#include <string>

class BaseNode;

namespace job_level::framework {

class Middleware;

// What every job-level algorithm offers the middleware. A run: start
// attaches the algorithm to the middleware, initialises it for the root and
// asks for the first dispatch; the middleware then calls dispatchOne for
// every free worker and onMessage for every result, and stop and finalize
// when the run is finished.
class AlgorithmInterface {
public:
    virtual ~AlgorithmInterface() = default;

    // Makes this the middleware's algorithm and resets its node counter.
    virtual void attach(Middleware* middleware);
    // Writes "ERROR: ..." to the debug console and does nothing when the
    // middleware or the root is null, when the middleware runs another
    // algorithm, or when initialize fails.
    virtual void start(Middleware* middleware, BaseNode* root);
    virtual void stop() { running_ = false; }
    virtual bool isRunning() const { return running_; }
    virtual bool initialize(BaseNode* root) = 0;
    // Selects one position and submits one job for it; false when nothing
    // could be dispatched.
    virtual bool dispatchOne() = 0;
    // A job's result for node; true when it was accepted.
    virtual bool onMessage(std::int32_t jobId, BaseNode* node, const std::string& message) = 0;
    virtual bool isFinished() = 0;
    // Ends a run (statistics, flush). The middleware calls it once per run.
    virtual void finalize() = 0;
    // The job will never report (dropped, or ended without a result).
    virtual void onJobDropped(std::int32_t /*jobId*/, std::int32_t /*workerId*/, BaseNode* /*node*/) { }
    virtual void onJobAssignDone(std::int32_t /*jobId*/) { }
    virtual void onMessageDelayed(
        std::int32_t /*jobId*/, std::int32_t /*sleep*/, BaseNode* /*node*/, const std::string& /*message*/)
    {
    }

    Middleware* middleware() const { return middleware_; }
    // For an algorithm that stands in for this one towards the middleware
    // (the replay agent's): this one's run state follows the stand-in's.
    void setRunning(bool running) { running_ = running; }
    // Keeps the middleware without becoming its algorithm: for an algorithm
    // that runs inside another one, which is the middleware's.
    void setMiddleware(Middleware* middleware) { middleware_ = middleware; }

    // Submits through the middleware and appends "Submit job %d: %s \r\n"
    // to the node's comment. Returns the job id (0 when nothing was submitted).
    std::int32_t submitJob(const std::string& appName, const std::string& appVersion,
        const std::string& argument, BaseNode* node);

protected:
    Middleware* middleware_ = nullptr;
    bool running_ = false;
};

} // namespace job_level::framework
