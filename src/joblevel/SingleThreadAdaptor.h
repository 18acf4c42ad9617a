#pragma once

#include "joblevel/SingleThreadAlgorithm.h"
#include "joblevel/framework/BfsInterface.h"
#include "joblevel/framework/CommonBfsModules.h"

namespace job_level {

// A parallel best-first run with the single-thread probe beside it: the
// middleware sees one algorithm, this one. Selection, dispatch and the real
// jobs are the parallel search's; every real answer is also handed to the
// probe, which then takes its next sequential steps.
//
// The run ends when the parallel search is finished (the middleware then
// waits for the outstanding jobs). A probe that has not decided its root
// by then is reported incomplete in the root's comment; it never keeps the
// run going.
class SingleThreadAdaptor : public framework::BfsInterface {
public:
    SingleThreadAdaptor(framework::BfsSettings settings, SingleThreadSettings probe);

    framework::CommonBfsModules& parallel() { return parallel_; }
    SingleThreadAlgorithm& probe() { return probe_; }
    // Set at each start: the parallel search has finished.
    bool probeCompleted() const { return probeCompleted_; }
    // The node that the last job result led to; null when it was not accepted.
    MoveNode* lastResultNode() const { return lastResultNode_; }

    void setIntegrator(framework::Integrator* integrator) override;
    // Becomes the middleware's algorithm; the inner searches keep the
    // middleware without registering.
    void attach(framework::Middleware* middleware) override;
    void stop() override;
    bool initialize(BaseNode* root) override;
    bool dispatchOne() override;
    bool onMessage(std::int32_t jobId, BaseNode* node, const std::string& message) override;
    bool isFinished() override;
    void finalize() override;
    void onJobDropped(std::int32_t jobId, std::int32_t workerId, BaseNode* node) override;
    void onJobAssignDone(std::int32_t /*jobId*/) override { }

    BaseNode* select() override { return parallel_.select(); }
    void markDispatched(BaseNode* node) override { parallel_.markDispatched(node); }
    bool dispatch(BaseNode* node) override { return parallel_.dispatch(node); }
    MoveNode* handleResult(std::int32_t jobId, BaseNode* node, const std::string& message) override;
    void markAnswered(BaseNode* child) override;
    // Withdraws the parallel search's jobs and the probe's virtual ones.
    void cancelAll() override;
    void undoDispatch(BaseNode* node) override { parallel_.undoDispatch(node); }
    bool dispatchAt(BaseNode* node) override { return parallel_.dispatchAt(node); }
    void markRunning(BaseNode* node, bool running) override { parallel_.markRunning(node, running); }
    bool tryDispatchAt(BaseNode* node) override { return parallel_.tryDispatchAt(node); }
    bool preparePath() override { return parallel_.preparePath(); }
    bool canDispatchMore() const override { return parallel_.canDispatchMore(); }

private:
    // Real jobs for virtual ones that no real job covers, while fewer than
    // "Max Cores" run (never with "Max Cores" -1).
    void preempt();

    framework::CommonBfsModules parallel_;
    SingleThreadAlgorithm probe_;
    bool probeCompleted_ = false;
    MoveNode* lastResultNode_ = nullptr;
};

} // namespace job_level
