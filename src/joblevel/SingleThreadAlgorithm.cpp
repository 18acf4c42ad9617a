/*
 * Runs the single-thread probe: a best-first search that queues virtual jobs instead of submitting
 * them, and expands them only as real answers arrive. Every step runs inside Scope, which switches
 * storage to the probe tables and attaches the probe to the game handler, then restores both.
 * Answers wait per position key in answers_. step takes them in queue order, selecting new nodes
 * while the queue has room under threadCount.
 */
#include "joblevel/SingleThreadAlgorithm.h"

#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/JobLevelStorage.h"
#include "joblevel/framework/GameHandler.h"
#include "joblevel/framework/Integrator.h"

namespace job_level {

using framework::BfsHandler;

// The current table names and attached algorithm are saved so the destructor can restore them.
SingleThreadAlgorithm::Scope::Scope(SingleThreadAlgorithm& probe)
    : probe_(probe)
{
    BfsHandler& handler = probe.integrator()->getHandler();
    moves_ = handler.adaptor().movesTable();
    positions_ = handler.adaptor().positionsTable();
    handler.storage().setTableNames(BfsHandler::kProbeMoves, BfsHandler::kProbePositions);
    framework::GameHandler& game = probe.integrator()->getGameHandler();
    attached_ = game.attachedAlgorithm();
    game.attach(&probe);
}

SingleThreadAlgorithm::Scope::~Scope()
{
    probe_.integrator()->getHandler().storage().setTableNames(moves_, positions_);
    // The partner is re-attached when one is set; otherwise the algorithm attached before the
    // scope is.
    probe_.integrator()->getGameHandler().attach(probe_.partner_ ? probe_.partner_ : attached_);
}

SingleThreadAlgorithm::SingleThreadAlgorithm(framework::BfsSettings settings, SingleThreadSettings probe)
    : CommonBfsModules(std::move(settings))
    , probe_(probe)
{
}

bool SingleThreadAlgorithm::initialize(BaseNode* root)
{
    // Without an integrator there are no probe tables, so the plain search starts.
    if (!integrator())
        return CommonBfsModules::initialize(root);
    virtualJobs_ = 0;
    queue_.clear();
    answers_.clear();
    positionsCreated_ = 0;
    // A failure here returns false before any state moves to the probe tables.
    if (!integrator()->getHandler().prepareProbeTables())
        return false;
    Scope scope(*this);
    return CommonBfsModules::initialize(root);
}

bool SingleThreadAlgorithm::rootDecided()
{
    if (!root())
        return false;
    Scope scope(*this);
    return isRootDecided();
}

bool SingleThreadAlgorithm::isFinished()
{
    if (!root())
        return true;
    Scope scope(*this);
    // Finished when the root is decided or positionsCreated_ has reached nodeLimit; waiting
    // virtual jobs are then dropped.
    if (!isRootDecided() && positionsCreated_ < probe_.nodeLimit)
        return false;
    queue_.clear();
    return true;
}

void SingleThreadAlgorithm::finalize()
{
    if (!root())
        return;
    {
        Scope scope(*this);
        // Queued nodes have their dispatch undone in the probe tables before the queue is cleared.
        for (const auto& [job, node] : queue_)
            undoDispatch(node);
        queue_.clear();
        answers_.clear();
        virtualJobs_ = 0;
        handler().flush();
    }
    // Flushed again after the scope has restored the run's table names.
    handler().flush();
}

bool SingleThreadAlgorithm::dispatch(BaseNode* node)
{
    // Extra expansions (tryDispatchAt) come here too: "Thread Count" bounds
    // every kind of virtual job.
    if (!canDispatchMore())
        return false;
    queue_.emplace_back(++virtualJobs_, node);
    return true;
}

bool SingleThreadAlgorithm::canDispatchMore() const
{
    // With threadCount 2, two virtual jobs can wait and a third is refused.
    return static_cast<int>(queue_.size()) < probe_.threadCount;
}

void SingleThreadAlgorithm::giveAnswer(std::uint64_t key, const std::string& answer)
{
    // Answers for one key are kept in arrival order, so repeats are used one per job.
    answers_[key].push_back(answer);
}

bool SingleThreadAlgorithm::step()
{
    if (!root())
        return false;
    Scope scope(*this);
    bool answered = false;
    // Passes repeat while any answer or dispatch happened; only the front job can be answered, so
    // later ones wait behind it.
    for (bool progress = true; progress;) {
        progress = false;
        if (!queue_.empty()) {
            const auto [job, node] = queue_.front();
            auto found = answers_.find(key(node));
            if (found != answers_.end()) {
                const std::string answer = std::move(found->second.front());
                found->second.pop_front();
                if (found->second.empty())
                    answers_.erase(found);
                // The job leaves the queue before its result is handled, so a rejected answer is
                // not retried.
                queue_.pop_front();
                if (MoveNode* child = handleResult(job, node, answer)) {
                    markAnswered(child);
                    appendComment(child, "SingleThread: " + formatInt(job) + ".\r\n");
                    answered = true;
                }
                progress = true;
            }
        }
        if (!canDispatchMore())
            continue;
        if (BaseNode* selected = select()) {
            if (dispatch(selected))
                markDispatched(selected);
            progress = true;
        }
    }
    // True only if some answer produced a child.
    return answered;
}

} // namespace job_level
