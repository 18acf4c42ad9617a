#pragma once

#include "grid/MiddlewareEventInterface.h"
#include "replay/ReplayMiddlemanAgent.h"

namespace job_level {

// Stands in for the middleware towards whoever runs jobs: every job event
// passes through it on its way to the middleware, traced and announced;
// while logging, job results and drops are written to the log first.
// During a replay the events come from the log (ReplayAgent::
// processNextReplay); events from the grid are then ignored, so a
// connected grid cannot disturb the replayed run.
class MiddlewareEventInterfaceAgent : public framework::MiddlewareEventInterface,
                                      public ReplayMiddlemanAgent {
public:
    explicit MiddlewareEventInterfaceAgent(ReplayAgent& agent)
        : ReplayMiddlemanAgent(agent)
    {
    }

    // The middleware; not owned.
    void setTarget(framework::MiddlewareEventInterface* target) { target_ = target; }
    framework::MiddlewareEventInterface* target() const { return target_; }

    void onAvailableWorker() override;
    void onMessage(std::int32_t jobId, const std::string& message) override;
    void onJobAssignDone(std::int32_t jobId) override;
    void onJobDropped(std::int32_t jobId, std::int32_t workerId) override;
    void onJobDone(std::int32_t jobId, std::int32_t workerId) override;
    void onMessageDelayed(std::int32_t jobId, std::int32_t sleep, const std::string& message) override;

    // Delivery of a log row during a replay step: the only events that reach
    // the middleware while a replay is on.
    void replayAvailableWorker();
    void replayMessage(std::int32_t jobId, const std::string& message);
    void replayJobDropped(std::int32_t jobId, std::int32_t workerId);

private:
    // False (with a trace line) for an event from the grid during a replay.
    bool accepts(const char* event) const;

    framework::MiddlewareEventInterface* target_ = nullptr;
    bool replaying_ = false;
};

} // namespace job_level
