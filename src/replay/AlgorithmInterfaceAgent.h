#pragma once

#include "joblevel/framework/AlgorithmInterface.h"
#include "replay/ReplayMiddlemanAgent.h"

namespace job_level {

// Stands in for the search towards the middleware: it is the algorithm the
// middleware runs, and it hands every call on to the real search, traced
// and announced. Its initialize and finalize start and end the agent's
// part of the run (the log is opened, the replay begins); a replay whose
// log does not fit the run keeps the run from starting.
class AlgorithmInterfaceAgent : public framework::AlgorithmInterface, public ReplayMiddlemanAgent {
public:
    explicit AlgorithmInterfaceAgent(ReplayAgent& agent)
        : ReplayMiddlemanAgent(agent)
    {
    }

    // The search; not owned.
    void setTarget(framework::AlgorithmInterface* target) { target_ = target; }
    framework::AlgorithmInterface* target() const { return target_; }

    // The search is attached too, so that it submits through the middleware.
    void attach(framework::Middleware* middleware) override;
    void stop() override;
    // The search's own state: it may stop itself.
    bool isRunning() const override;
    bool initialize(BaseNode* root) override;
    bool dispatchOne() override;
    // Also announces the node the search's handling of the result made
    // (the new-node events), when the search is the best-first one.
    bool onMessage(std::int32_t jobId, BaseNode* node, const std::string& message) override;
    bool isFinished() override;
    void finalize() override;
    void onJobDropped(std::int32_t jobId, std::int32_t workerId, BaseNode* node) override;
    void onJobAssignDone(std::int32_t jobId) override;
    void onMessageDelayed(
        std::int32_t jobId, std::int32_t sleep, BaseNode* node, const std::string& message) override;

private:
    framework::AlgorithmInterface* target_ = nullptr;
};

} // namespace job_level
