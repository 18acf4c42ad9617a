#pragma once

namespace tarn::client {
class JobOperationInterfaceExtension;
}

namespace job_level {

namespace framework {
class AlgorithmInterface;
class MiddlewareEventInterface;
} // namespace framework

// Something that stands between the parts of a run (the replay agent does,
// to record a run or to play one back): when a run starts it may hand out
// objects of its own in place of the real ones, and the parts then talk to
// each other through those. Each call returns the object to use, which
// stays valid for the whole run.
class RunInterposer {
public:
    virtual ~RunInterposer() = default;

    // What the middleware calls to run jobs, in place of the workers.
    virtual tarn::client::JobOperationInterfaceExtension& jobOperationsFor(
        tarn::client::JobOperationInterfaceExtension& workers)
        = 0;
    // What the workers tell of their jobs, in place of the middleware.
    virtual framework::MiddlewareEventInterface& eventListenerFor(
        framework::MiddlewareEventInterface& middleware)
        = 0;
    // The algorithm that is started, in place of the search.
    virtual framework::AlgorithmInterface& algorithmFor(framework::AlgorithmInterface& search) = 0;
    // The run's parts are going away: nothing handed out may reach them again.
    virtual void releaseRun() { }
};

} // namespace job_level
