#pragma once

#include "joblevel/framework/CommonBfsModules.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

namespace job_level {

// "SingleThread.ini": how far the probe goes and how many virtual jobs it
// keeps at once.
struct SingleThreadSettings {
    int nodeLimit = 99999;
    int threadCount = 1;
};

// The single-thread probe: a best-first search on its own tables
// (SingleThreadMoves/SingleThreadPositions) that runs beside a parallel run
// and measures how a strictly sequential search would have gone with the
// same engine answers. Its jobs are virtual: they wait in a queue until a
// real job of the parallel run brings back the answer for the same
// position (giveAnswer), and step() then applies it.
//
// The probe shares the parallel search's integrator. While one of its
// operations runs, the handler works on the probe's tables and the game
// handler on the probe; afterwards both are the parallel search's again.
class SingleThreadAlgorithm : public framework::CommonBfsModules {
public:
    SingleThreadAlgorithm(framework::BfsSettings settings, SingleThreadSettings probe);

    // The search whose tables and game handler are restored after every
    // operation of the probe; not owned.
    void setPartner(framework::CommonBfsModules* partner) { partner_ = partner; }
    void setProbeSettings(SingleThreadSettings settings) { probe_ = settings; }

    // Makes the probe's tables anew and puts the line of play to root into them.
    bool initialize(BaseNode* root) override;
    // The root is decided, or the probe created "Node Limit" positions; the
    // queue is emptied then.
    bool isFinished() override;
    // Withdraws the queued virtual jobs, forgets the answers, flushes.
    void finalize() override;
    // A virtual job: queued, nothing is submitted. False while "Thread
    // Count" virtual jobs wait.
    bool dispatch(BaseNode* node) override;
    // Fewer virtual jobs are queued than "Thread Count".
    bool canDispatchMore() const override;

    // A real job's answer for the position key.
    void giveAnswer(std::uint64_t key, const std::string& answer);
    bool hasAnswer(std::uint64_t key) const { return answers_.count(key) != 0; }
    // Applies the answers that have arrived to the front of the queue and
    // selects anew, while either makes progress. True when a virtual job
    // was answered.
    bool step();

    using VirtualJob = std::pair<int, BaseNode*>;
    const std::deque<VirtualJob>& queue() const { return queue_; }
    int positionsCreated() const { return positionsCreated_; }
    // The probe's own root is decided in its tables.
    bool rootDecided();

protected:
    void countPosition() override { ++positionsCreated_; }

private:
    // The probe's tables and game handler for the life of the scope.
    class Scope {
    public:
        explicit Scope(SingleThreadAlgorithm& probe);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SingleThreadAlgorithm& probe_;
        std::string moves_;
        std::string positions_;
        framework::CommonBfsModules* attached_;
    };

    SingleThreadSettings probe_;
    framework::CommonBfsModules* partner_ = nullptr;
    int virtualJobs_ = 0;
    std::deque<VirtualJob> queue_;
    // Answers of real jobs by position key, in arrival order per key.
    std::unordered_map<std::uint64_t, std::deque<std::string>> answers_;
    int positionsCreated_ = 0;
};

} // namespace job_level
