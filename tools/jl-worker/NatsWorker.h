#pragma once

#include "engine-runner/PollLoop.h"
#include "engine-runner/SpawnedEngine.h"
#include "nats-jobs/NatsClient.h"

#include <map>
#include <memory>
#include <string>

namespace worker {

// A worker of the grid: takes jobs from the NATS queue group while it has
// free slots, runs each as an engine process, streams the engine's output
// back line by line, obeys abort and input, and announces itself so that
// brokers can list it.
class NatsWorker {
public:
    struct Settings {
        std::string engine;
        int slots = 1;
        std::string organization = "local";
        std::string description;
    };

    NatsWorker(standin::PollLoop& loop, natsjobs::NatsClient& nats, std::string name, Settings settings);
    ~NatsWorker();

    void start();
    // Ends every job and says goodbye to the brokers.
    void stop();

    const std::string& name() const { return name_; }

private:
    struct Job {
        std::unique_ptr<standin::SpawnedEngine> process;
        std::string events;
        standin::PollLoop::TimerId limitTimer = 0;
        bool aborted = false;
        bool timedOut = false;
    };

    void onJob(const natsjobs::NatsMessage& message);
    void onControl(const natsjobs::NatsMessage& message);
    void onExit(const std::string& key, const standin::EngineExit& exit);
    void report(const Job& job, const std::string& key, const char* event, std::string data = {},
        std::map<std::string, std::string> extra = {});
    void announce();
    void scheduleAnnounce();
    // Takes from the queue group only while a slot is free.
    void updateQueueSubscription();

    standin::PollLoop& loop_;
    natsjobs::NatsClient& nats_;
    std::string name_;
    Settings settings_;
    std::string address_;
    std::map<std::string, Job> jobs_;
    natsjobs::NatsClient::SubscriptionId queueSubscription_ = 0;
    standin::PollLoop::TimerId announceTimer_ = 0;
};

} // namespace worker
