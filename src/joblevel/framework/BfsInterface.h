#pragma once

#include "joblevel/framework/AlgorithmInterface.h"

#include <cstdint>
#include <string>

class BaseNode;
class MoveNode;

namespace job_level::framework {

class BfsHandler;
class GameHandler;
class Integrator;

// A best-first job-level search: selection down the stored tree, dispatch
// of a job at the selected position, and the handling of its result.
class BfsInterface : public AlgorithmInterface {
public:
    virtual void setIntegrator(Integrator* integrator) = 0;

    // The position to expand next; null when nothing can be dispatched.
    virtual BaseNode* select() = 0;
    virtual void markDispatched(BaseNode* node) = 0;
    // Submits a job for node; false when none was submitted.
    virtual bool dispatch(BaseNode* node) = 0;
    // Stores a job's result; the new node, or null when none was made.
    virtual MoveNode* handleResult(std::int32_t jobId, BaseNode* node, const std::string& message) = 0;
    virtual void markAnswered(BaseNode* child) = 0;
    // Withdraws every outstanding job (aborting those that may be aborted).
    virtual void cancelAll() = 0;
    // Takes back what dispatching a job at node counted, for a job that
    // will not produce a child.
    virtual void undoDispatch(BaseNode* node) = 0;
    // dispatch without the running-job check.
    virtual bool dispatchAt(BaseNode* node) = 0;
    virtual void markRunning(BaseNode* node, bool running) = 0;
    // An extra expansion job at node when it may still be expanded.
    virtual bool tryDispatchAt(BaseNode* node) = 0;
    virtual bool preparePath() = 0;
    virtual bool canDispatchMore() const = 0;
};

} // namespace job_level::framework
