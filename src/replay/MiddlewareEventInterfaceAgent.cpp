/*
 * Sits between the grid and the middleware and passes each job event on to the target. Each on*
 * handler first forwards directly when bypassed() holds. Otherwise it uses accepts to drop grid
 * events during a replay and builds a Call from a trace level, a name and an event record. It then
 * adds the arguments, writes results and drops to the log when logging, and wraps the forwarding
 * in before() and finish(). The replay* methods set replaying_ through a scoped Delivery, so the
 * same handlers take events that come from the log.
 */
#include "replay/MiddlewareEventInterfaceAgent.h"

#include "base/Numbers.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"

namespace job_level {

namespace {

// Sets the flag for the length of one delivery.
class Delivery {
public:
    // Saves the old value and restores it on destruction, so nested deliveries and exceptions
    // leave the flag as it was.
    explicit Delivery(bool& flag)
        : flag_(flag)
        , previous_(flag)
    {
        flag_ = true;
    }
    ~Delivery() { flag_ = previous_; }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// jobId stays 0 for events that carry no job, such as onAvailableWorker.
ReplayEventRecord recordOf(std::uint32_t code, std::int32_t jobId = 0)
{
    ReplayEventRecord record;
    record.code = code;
    record.jobId = jobId;
    return record;
}

} // namespace

bool MiddlewareEventInterfaceAgent::accepts(const char* event) const
{
    // Passes when a log row is being delivered, or when the current mode does not replay.
    if (replaying_ || !agent().currentMode().replays())
        return true;
    replayLog(kLevelDebug) << "replaying: " << event << " from the grid ignored";
    return false;
}

void MiddlewareEventInterfaceAgent::onAvailableWorker()
{
    // A bypassed agent forwards before any filtering, so in that state grid events reach the
    // target even during a replay, without trace or record.
    if (bypassed()) {
        if (target_)
            target_->onAvailableWorker();
        return;
    }
    if (!accepts("onAvailableWorker"))
        return;
    Call call(
        *this, kLevelAvailableWorker, "onAvailableWorker", recordOf(event_code::kMiddlewareAvailableWorker));
    call.before();
    // The target can be null, for example after ReplayAgent::releaseRun; the event is then only
    // traced and recorded.
    if (target_)
        target_->onAvailableWorker();
    call.finish();
}

void MiddlewareEventInterfaceAgent::onMessage(std::int32_t jobId, const std::string& message)
{
    if (bypassed()) {
        if (target_)
            target_->onMessage(jobId, message);
        return;
    }
    if (!accepts("onMessage"))
        return;
    Call call(*this, kLevelOnMessage, "onMessage", recordOf(event_code::kMiddlewareOnMessage, jobId));
    call.argument("job id: ", jobId);
    call.argument("message: ", message);
    call.record.text = message;
    // Saved before before() and the forwarding, so in the log this row comes ahead of anything
    // logged while the target handles it.
    if (agent().currentMode().logs())
        agent().saveLogData(ReplayLogRow::kResult, jobId, message);
    call.before();
    if (target_)
        target_->onMessage(jobId, message);
    call.finish();
}

void MiddlewareEventInterfaceAgent::onJobAssignDone(std::int32_t jobId)
{
    if (bypassed()) {
        if (target_)
            target_->onJobAssignDone(jobId);
        return;
    }
    if (!accepts("onJobAssignDone"))
        return;
    Call call(
        *this, kLevelJobAssignDone, "onJobAssignDone", recordOf(event_code::kMiddlewareJobAssignDone, jobId));
    call.argument("job id: ", jobId);
    call.before();
    if (target_)
        target_->onJobAssignDone(jobId);
    call.finish();
}

void MiddlewareEventInterfaceAgent::onJobDropped(std::int32_t jobId, std::int32_t workerId)
{
    if (bypassed()) {
        if (target_)
            target_->onJobDropped(jobId, workerId);
        return;
    }
    if (!accepts("onJobDropped"))
        return;
    Call call(*this, kLevelJobDropped, "onJobDropped", recordOf(event_code::kMiddlewareJobDropped, jobId));
    call.argument("job id: ", jobId);
    call.argument("worker id: ", workerId);
    call.record.workerId = workerId;
    // A dropped job changes the search (its dispatch is undone), so the
    // drop is logged to be played back like a result.
    if (agent().currentMode().logs())
        agent().saveLogData(ReplayLogRow::kDrop, jobId, formatInt(workerId));
    call.before();
    if (target_)
        target_->onJobDropped(jobId, workerId);
    call.finish();
}

void MiddlewareEventInterfaceAgent::onJobDone(std::int32_t jobId, std::int32_t workerId)
{
    if (bypassed()) {
        if (target_)
            target_->onJobDone(jobId, workerId);
        return;
    }
    if (!accepts("onJobDone"))
        return;
    // onJobDone gets no Call and no event record and is never logged, only traced. Trace depths
    // +1, 0 and -1 open and close one level around the forwarding.
    replayTrace(1, kLevelJobAssignDone) << "onJobDone";
    replayTrace(0, kLevelJobAssignDone + 1) << "job id: " << jobId;
    replayTrace(0, kLevelJobAssignDone + 1) << "worker id: " << workerId;
    if (target_)
        target_->onJobDone(jobId, workerId);
    replayTrace(-1, kLevelJobAssignDone) << "return";
}

void MiddlewareEventInterfaceAgent::onMessageDelayed(
    std::int32_t jobId, std::int32_t sleep, const std::string& message)
{
    if (bypassed()) {
        if (target_)
            target_->onMessageDelayed(jobId, sleep, message);
        return;
    }
    if (!accepts("onMessageDelayed"))
        return;
    // Shares the onMessage trace level. Delayed messages are not written to the log, so a replay
    // never delivers one.
    Call call(
        *this, kLevelOnMessage, "onMessageDelayed", recordOf(event_code::kMiddlewareOnMessageDelayed, jobId));
    call.argument("job id: ", jobId);
    call.argument("sleep: ", sleep);
    call.argument("message: ", message);
    call.record.text = message;
    call.before();
    if (target_)
        target_->onMessageDelayed(jobId, sleep, message);
    call.finish();
}

void MiddlewareEventInterfaceAgent::replayAvailableWorker()
{
    // replaying_ is true only for this call, which makes accepts let the event through.
    Delivery delivery(replaying_);
    onAvailableWorker();
}

void MiddlewareEventInterfaceAgent::replayMessage(std::int32_t jobId, const std::string& message)
{
    Delivery delivery(replaying_);
    onMessage(jobId, message);
}

void MiddlewareEventInterfaceAgent::replayJobDropped(std::int32_t jobId, std::int32_t workerId)
{
    Delivery delivery(replaying_);
    onJobDropped(jobId, workerId);
}

} // namespace job_level
