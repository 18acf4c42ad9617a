#pragma once

#include "engine-runner/PollLoop.h"
#include "jl-broker/WorkerBackend.h"
#include "nats-jobs/NatsClient.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace broker {

// Hands jobs to jl-worker processes on any number of machines through a
// NATS server. Workers announce themselves; each gets a worker id in the
// order it is first heard of. A job goes to the workers' queue group (or,
// when the user selected workers, to one of them directly) and counts as
// assigned once a worker accepts it; a job no worker accepts goes back to
// the broker's queue. A worker not heard of for a while is lost, and its
// jobs are dropped.
class NatsWorkerPool : public WorkerBackend {
public:
    NatsWorkerPool(standin::PollLoop& loop, natsjobs::NatsClient& nats, std::string brokerName);
    ~NatsWorkerPool() override;

    // Subscribes and asks the workers to announce themselves.
    void start();

    void setEvents(WorkerBackendEvents& events) override { events_ = &events; }
    int freeSlots(const std::set<std::int32_t>& allowed) const override;
    bool start(JobKey key, const EngineWork& work, const std::set<std::int32_t>& allowed) override;
    void abort(JobKey key) override;
    void sendInput(JobKey key, const std::string& text) override;
    std::vector<WorkerState> workers() const override;

private:
    using Clock = std::chrono::steady_clock;

    struct Worker {
        WorkerState state;
        // Busy slots as last announced, corrected by what this broker saw since.
        std::int32_t busy = 0;
        // Jobs sent to this worker directly and not answered yet.
        std::int32_t offered = 0;
        Clock::time_point lastHeard;
    };

    struct Offer {
        EngineWork work;
        std::string worker;
        standin::PollLoop::TimerId timeout = 0;
        bool aborting = false;
    };

    struct Placed {
        std::string worker;
        bool aborting = false;
    };

    void onInfo(const natsjobs::NatsMessage& message);
    void onBye(const natsjobs::NatsMessage& message);
    void onAccept(const natsjobs::NatsMessage& message);
    void onEvent(const natsjobs::NatsMessage& message);
    void checkWorkers();
    void giveBack(JobKey key);
    void loseWorker(const std::string& name);
    void sendControl(const std::string& worker, JobKey key, const char* action, const std::string& text);
    Worker* findWorker(const std::string& name);
    std::int32_t workerId(const std::string& name) const;
    int spare(const Worker& worker) const;

    standin::PollLoop& loop_;
    natsjobs::NatsClient& nats_;
    std::string name_;
    WorkerBackendEvents* events_ = nullptr;
    std::map<std::string, Worker> workers_;
    std::int32_t nextWorkerId_ = 0;
    std::map<JobKey, Offer> offers_;
    // Offers to the queue group, not tied to a worker yet.
    int groupOffers_ = 0;
    std::map<JobKey, Placed> placed_;
    standin::PollLoop::TimerId checkTimer_ = 0;
};

} // namespace broker
