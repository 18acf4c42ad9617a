#pragma once

#include "engine-runner/HostFacts.h"
#include "engine-runner/PollLoop.h"
#include "engine-runner/SpawnedEngine.h"
#include "jl-broker/WorkerBackend.h"

#include <map>
#include <memory>

namespace broker {

// Runs jobs as engine processes on this machine: one worker (id 1) with a
// fixed number of slots. The job's argument is cut at blanks into the
// engine's arguments.
class LocalEnginePool : public WorkerBackend {
public:
    static constexpr std::int32_t kWorkerId = 1;

    LocalEnginePool(standin::PollLoop& loop, std::string engine, int slots);
    ~LocalEnginePool() override;

    void setEvents(WorkerBackendEvents& events) override { events_ = &events; }
    int freeSlots(const std::set<std::int32_t>& allowed) const override;
    bool start(JobKey key, const EngineWork& work, const std::set<std::int32_t>& allowed) override;
    void abort(JobKey key) override;
    void sendInput(JobKey key, const std::string& text) override;
    std::vector<WorkerState> workers() const override;

private:
    struct Running {
        std::unique_ptr<standin::SpawnedEngine> process;
        standin::PollLoop::TimerId limitTimer = 0;
        bool aborted = false;
        bool timedOut = false;
    };

    void onExit(JobKey key, const standin::EngineExit& exit);

    standin::PollLoop& loop_;
    std::string engine_;
    int slots_;
    standin::HostFacts host_;
    WorkerBackendEvents* events_ = nullptr;
    std::map<JobKey, Running> running_;
};

} // namespace broker
