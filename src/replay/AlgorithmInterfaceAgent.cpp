/*
 * Forwards each algorithm call to the search set by setTarget. Unless bypassed, it traces the call
 * and raises two events to the replay agent: a before event (code plus kBefore) and an after event
 * carrying the result. Most methods do this through Call. initialize and finalize raise their
 * events by hand because they also start and end the agent's run: the agent is initialized before
 * the search, and finalized after it. Apart from attach, stop, isRunning and initialize, the
 * methods use target_ unchecked, so setTarget must be called before the middleware runs this.
 */
#include "replay/AlgorithmInterfaceAgent.h"

#include "joblevel/SingleThreadAdaptor.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"

namespace job_level {

namespace {

ReplayEventRecord recordOf(std::uint32_t code, std::int32_t jobId = 0, BaseNode* node = nullptr)
{
    ReplayEventRecord record;
    record.code = code;
    record.jobId = jobId;
    record.node = node;
    return record;
}

} // namespace

void AlgorithmInterfaceAgent::attach(framework::Middleware* middleware)
{
    // The search is attached before this object.
    if (target_)
        target_->attach(middleware);
    AlgorithmInterface::attach(middleware);
}

void AlgorithmInterfaceAgent::stop()
{
    // This object stops before the search.
    AlgorithmInterface::stop();
    if (target_)
        target_->stop();
}

bool AlgorithmInterfaceAgent::isRunning() const
{
    return target_ && target_->isRunning();
}

bool AlgorithmInterfaceAgent::initialize(BaseNode* root)
{
    if (!target_)
        return false;
    ReplayEventRecord record = recordOf(event_code::kAlgorithmInitialize, 0, root);
    // Both events and the paired trace levels (+1 then -1) happen only when not bypassed.
    bool traced = !bypassed();
    if (traced) {
        replayTrace(1, kLevelEvent) << "initialize";
        ReplayEventRecord before = record;
        before.code += event_code::kBefore;
        agent().raise(before);
    }
    agent().setRunActive(true);
    // The && short-circuits: if the agent refuses the run, the search is never initialized.
    bool initialized = agent().initialize(root) && target_->initialize(root);
    // The middleware starts this stand-in; the search it stands for runs with it.
    target_->setRunning(initialized);
    // A failed start leaves the run inactive again.
    if (!initialized)
        agent().setRunActive(false);
    if (traced) {
        record.result = initialized;
        agent().raise(record);
        replayTrace(-1, kLevelEvent) << "return " << initialized;
    }
    return initialized;
}

bool AlgorithmInterfaceAgent::dispatchOne()
{
    if (bypassed())
        return target_->dispatchOne();
    // before raises the before event; finish raises the after event with the result.
    Call call(*this, kLevelAvailableWorker, "dispatchOne", recordOf(event_code::kAlgorithmDispatchOne));
    call.before();
    bool dispatched = target_->dispatchOne();
    call.finish(dispatched);
    return dispatched;
}

bool AlgorithmInterfaceAgent::onMessage(std::int32_t jobId, BaseNode* node, const std::string& message)
{
    if (bypassed())
        return target_->onMessage(jobId, node, message);
    Call call(*this, kLevelOnMessage, "onMessage", recordOf(event_code::kAlgorithmOnMessage, jobId, node));
    call.argument("job id: ", jobId);
    call.argument("message: ", message);
    call.record.text = message;
    call.before();
    ReplayEventRecord newNode = recordOf(event_code::kAlgorithmNewNode, jobId, node);
    newNode.text = message;
    // Reset first, so that a search of neither known type reports null rather than the node from
    // an earlier message.
    agent().setLastNewNode(nullptr);
    ReplayEventRecord newNodeBefore = newNode;
    newNodeBefore.code += event_code::kBefore;
    agent().raise(newNodeBefore);
    bool accepted = target_->onMessage(jobId, node, message);
    // Only these two search types expose the node made from a result.
    if (auto* search = dynamic_cast<framework::CommonBfsModules*>(target_))
        agent().setLastNewNode(search->lastResultNode());
    else if (auto* adaptor = dynamic_cast<SingleThreadAdaptor*>(target_))
        agent().setLastNewNode(adaptor->lastResultNode());
    newNode.newNode = agent().lastNewNode();
    agent().raise(newNode);
    call.finish(accepted);
    return accepted;
}

bool AlgorithmInterfaceAgent::isFinished()
{
    // Forwarded without tracing or events.
    return target_->isFinished();
}

void AlgorithmInterfaceAgent::finalize()
{
    if (bypassed()) {
        target_->finalize();
        // A bypassed finalize ends the run but does not finalize the agent.
        agent().setRunActive(false);
        return;
    }
    ReplayEventRecord record = recordOf(event_code::kAlgorithmFinalize);
    replayTrace(1, kLevelEvent) << "finalize";
    ReplayEventRecord before = record;
    before.code += event_code::kBefore;
    // Order: before event, search finalize, run marked inactive, after event, and agent finalize
    // last, so listeners get the after event while the agent still runs.
    agent().raise(before);
    target_->finalize();
    agent().setRunActive(false);
    agent().raise(record);
    replayTrace(-1, kLevelEvent) << "return";
    agent().finalize();
}

void AlgorithmInterfaceAgent::onJobDropped(std::int32_t jobId, std::int32_t workerId, BaseNode* node)
{
    if (bypassed()) {
        target_->onJobDropped(jobId, workerId, node);
        return;
    }
    Call call(
        *this, kLevelJobDropped, "onJobDropped", recordOf(event_code::kAlgorithmOnJobDropped, jobId, node));
    call.argument("job id: ", jobId);
    call.argument("worker id: ", workerId);
    // The worker id goes into the record as well as into the trace.
    call.record.workerId = workerId;
    call.before();
    target_->onJobDropped(jobId, workerId, node);
    call.finish();
}

void AlgorithmInterfaceAgent::onJobAssignDone(std::int32_t jobId)
{
    if (bypassed()) {
        target_->onJobAssignDone(jobId);
        return;
    }
    Call call(*this, kLevelJobAssignDone, "onJobAssignDone",
        recordOf(event_code::kAlgorithmOnJobAssignDone, jobId));
    call.argument("job id: ", jobId);
    call.before();
    target_->onJobAssignDone(jobId);
    call.finish();
}

void AlgorithmInterfaceAgent::onMessageDelayed(
    std::int32_t jobId, std::int32_t sleep, BaseNode* node, const std::string& message)
{
    if (bypassed()) {
        target_->onMessageDelayed(jobId, sleep, node, message);
        return;
    }
    // Traced at the same level as onMessage.
    Call call(*this, kLevelOnMessage, "onMessageDelayed",
        recordOf(event_code::kAlgorithmOnMessageDelayed, jobId, node));
    call.argument("job id: ", jobId);
    call.argument("sleep: ", sleep);
    call.argument("message: ", message);
    call.record.text = message;
    call.before();
    target_->onMessageDelayed(jobId, sleep, node, message);
    call.finish();
}

} // namespace job_level
