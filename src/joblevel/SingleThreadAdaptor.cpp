/*
 * Runs a parallel best-first search and the single-thread probe as one algorithm for the
 * middleware. Real jobs, selection and dispatch go to the parallel search; each answer is passed
 * on to the probe, which takes its sequential steps afterwards. Before each dispatch, preempt
 * turns waiting probe jobs into real parallel jobs. Dispatches and answers run inside one
 * transaction on the shared tables.
 */
#include "joblevel/SingleThreadAdaptor.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "joblevel/framework/Middleware.h"

namespace job_level {

SingleThreadAdaptor::SingleThreadAdaptor(framework::BfsSettings settings, SingleThreadSettings probe)
    : parallel_(settings)
    , probe_(settings, probe)
{
    // With the partner set, the probe's Scope re-attaches the parallel search to the game handler
    // after each probe step.
    probe_.setPartner(&parallel_);
}

void SingleThreadAdaptor::setIntegrator(framework::Integrator* integrator)
{
    parallel_.setIntegrator(integrator);
    probe_.setIntegrator(integrator);
}

void SingleThreadAdaptor::attach(framework::Middleware* middleware)
{
    // Only the adaptor registers with the middleware; the inner searches just receive the pointer.
    AlgorithmInterface::attach(middleware);
    parallel_.setMiddleware(middleware);
    probe_.setMiddleware(middleware);
}

void SingleThreadAdaptor::stop()
{
    AlgorithmInterface::stop();
    parallel_.stop();
    probe_.stop();
}

bool SingleThreadAdaptor::initialize(BaseNode* root)
{
    probeCompleted_ = false;
    // The probe is initialized only if the parallel search was.
    return parallel_.initialize(root) && probe_.initialize(root);
}

void SingleThreadAdaptor::preempt()
{
    const int maxCores = parallel_.settings().maxCores;
    // No pre-emption once the probe's queue is empty or its root is decided.
    if (probe_.queue().empty() || probe_.rootDecided())
        return;
    debugConsole() << "Contents of ST virtual job queue:\r\n";
    const auto queued = probe_.queue();
    for (const auto& [job, node] : queued) {
        // A negative maxCores stops pre-emption at once; otherwise it stops once runningJobs goes
        // over maxCores.
        if (maxCores < 0 || parallel_.runningJobs() > maxCores)
            break;
        const std::uint64_t key = parallel_.key(node);
        framework::BfsHandler& handler = parallel_.handler();
        // Only positions the parallel search holds can take its jobs.
        if (probe_.hasAnswer(key) || (middleware_ && middleware_->hasJobAt(node))
            || handler.hasRunningJob(key) || !handler.statements().busyFlags(key))
            continue;
        node->comment += "SingleThread Pre-empt: " + formatInt(job) + ".\r\n";
        debugConsole() << "Dispatch pre-empted job\r\n";
        if (parallel_.dispatch(node))
            parallel_.markDispatched(node);
    }
    debugConsole() << "Exit pre-empt function.\r\n";
}

bool SingleThreadAdaptor::dispatchOne()
{
    // Both searches' tables live in one database: the pre-emption and the
    // dispatch are one transaction, as an answer and the probe's steps are
    // in onMessage.
    const TransactionScope transaction(parallel_.eventTables());
    const int submittedBefore = parallel_.jobsSubmitted();
    preempt();
    parallel_.dispatchOne();
    // True when either the pre-emption or the parallel dispatch submitted a job.
    return parallel_.jobsSubmitted() > submittedBefore;
}

bool SingleThreadAdaptor::onMessage(std::int32_t jobId, BaseNode* node, const std::string& message)
{
    const TransactionScope transaction(parallel_.eventTables());
    MoveNode* child = handleResult(jobId, node, message);
    // Reset on each message, so a rejected result leaves it null.
    lastResultNode_ = child;
    if (!child)
        return false;
    child->comment += "Receive Job " + formatInt(jobId) + ": " + message + " \r\n\r\n";
    markAnswered(child);
    return true;
}

MoveNode* SingleThreadAdaptor::handleResult(std::int32_t jobId, BaseNode* node, const std::string& message)
{
    MoveNode* child = parallel_.handleResult(jobId, node, message);
    // The probe gets every answer under the node's key, even one the parallel search rejected.
    probe_.giveAnswer(parallel_.key(node), message);
    // Without a child markAnswered is never called, so the probe is stepped here instead.
    if (!child)
        probe_.step();
    else if (probeCompleted_)
        child->comment += "ST: probe completed.\r\n";
    return child;
}

void SingleThreadAdaptor::markAnswered(BaseNode* child)
{
    parallel_.markAnswered(child);
    probe_.step();
}

bool SingleThreadAdaptor::isFinished()
{
    if (!parallel_.isFinished())
        return false;
    // Set once the parallel search finishes, whatever state the probe is in.
    probeCompleted_ = true;
    return true;
}

void SingleThreadAdaptor::onJobDropped(std::int32_t jobId, std::int32_t workerId, BaseNode* node)
{
    parallel_.onJobDropped(jobId, workerId, node);
}

void SingleThreadAdaptor::cancelAll()
{
    parallel_.cancelAll();
    probe_.finalize();
}

void SingleThreadAdaptor::finalize()
{
    BaseNode* root = parallel_.root();
    if (root && !probe_.isFinished()) {
        const std::string note = "ST: probe incomplete: its root is not decided after "
            + formatInt(probe_.positionsCreated()) + " positions; " + formatInt(probe_.queue().size())
            + " virtual jobs were waiting for answers.\r\n";
        root->comment += note;
        debugConsole() << note;
    }
    // The probe is finalized last, after the incompleteness note has read its state.
    parallel_.finalize();
    probe_.finalize();
}

} // namespace job_level
