/*
 * Pauses a replay when a log row limit is reached or a row of a chosen kind comes up. The listener
 * is kept alive only by one static slot. enable subscribes to agent and replay events, disables
 * whichever listener held the slot before and stores itself there. onEvent compares each replay
 * step and job submission with its limit and kind mask; on a hit, stop clears the agent's runnable
 * flag and disables the listener, which may destroy it.
 */
#include "replay/LogListener.h"

#include "replay/ReplayAgent.h"

namespace job_level {

namespace {

std::shared_ptr<LogListener>& currentSlot()
{
    // A function-local static, so the slot exists from its first use and is shared by every
    // listener.
    static std::shared_ptr<LogListener> slot;
    return slot;
}

} // namespace

LogListener::LogListener(bool limitSet, std::int32_t limit, std::int32_t kindMask)
    : limitSet_(limitSet)
    , limit_(limit)
    , kindMask_(kindMask)
{
}

std::shared_ptr<LogListener> LogListener::create(bool limitSet, std::int32_t limit, std::int32_t kindMask)
{
    // Built with new rather than make_shared because the constructor is private.
    return std::shared_ptr<LogListener>(new LogListener(limitSet, limit, kindMask));
}

std::shared_ptr<LogListener> LogListener::forNextRow(std::int32_t kindMask)
{
    // limitSet is false, so -1 is never compared and only the kind mask can stop the replay.
    return create(false, -1, kindMask);
}

std::shared_ptr<LogListener> LogListener::forSteps(std::int32_t steps)
{
    // Example: current row logId 40, steps 3 gives limit 43. The limit counts only when positive,
    // so logId 0 with 0 steps sets no limit. With mask 0, such a listener never stops.
    std::int32_t limit = replayAgent().currentRow().logId + steps;
    return create(limit > 0, limit, 0);
}

LogListener* LogListener::current()
{
    return currentSlot().get();
}

void LogListener::enable()
{
    // Disabling first may release the slot's reference to this listener.
    std::shared_ptr<LogListener> self = std::static_pointer_cast<LogListener>(shared_from_this());
    // Drops any earlier subscriptions, so enabling twice does not subscribe twice.
    disable();
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kAgentInitialize));
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kAgentFinalize));
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kReplayStep));
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kSubmitJob));
    std::shared_ptr<LogListener> previous = currentSlot();
    // The local copy in previous keeps that listener alive while its disable clears the slot.
    if (previous && previous != self)
        previous->disable();
    // Replacing the slot's content releases the earlier listener's slot reference; its last owner
    // may be previous, which lets go when enable returns.
    currentSlot() = std::move(self);
}

void LogListener::disable()
{
    ReplayEvent::unsubscribeAll(*this);
    if (currentSlot().get() == this)
        currentSlot().reset(); // may destroy this object: nothing may follow
}

void LogListener::stop()
{
    // Cleared before disable, because disable may destroy this object.
    replayAgent().setRunnable(false);
    disable();
}

void LogListener::onEvent(const ReplayEventRecord& record)
{
    // Only the low 16 bits select the case.
    switch (record.code & 0xFFFF) {
    case event_code::kAgentFinalize:
        disable();
        return;
    case event_code::kReplayStep: {
        if (!record.logRow)
            return;
        // Dispatch rows count as kDispatchRows; every other row, a result or a drop, counts as
        // kResultRows. Example: mask 1 with a dispatch row gives 2 & 1 = 0, so only the limit can
        // stop it.
        std::int32_t kind = record.logRow->isDispatch() ? kDispatchRows : kResultRows;
        // Uses >=, so a step that jumps past the limit still stops.
        if ((limitSet_ && record.logRow->logId >= limit_) || (kind & kindMask_) != 0)
            stop();
        return;
    }
    case event_code::kSubmitJob:
        // A submission is checked against the limit only; the kind mask plays no part here.
        if (record.logRow && limitSet_ && record.logRow->logId >= limit_)
            stop();
        return;
    default:
        return;
    }
}

} // namespace job_level
