#pragma once

#include "replay/ReplayEvent.h"

#include <cstdint>
#include <memory>

namespace job_level {

// Pauses a replay after a number of log rows ("Step") or at the next row of
// a kind ("Next..."). At most one log listener is current: it owns itself
// through that slot, enabling a second one releases the first, and a log
// listener that stops the replay or is disabled is released.
class LogListener : public ReplayEvent::Listener {
public:
    // Kind mask bits: rows of received messages (and drops), rows of sent jobs.
    static constexpr std::int32_t kResultRows = 1;
    static constexpr std::int32_t kDispatchRows = 2;

    // "Next...": pause at the next row whose kind is in the mask.
    static std::shared_ptr<LogListener> forNextRow(std::int32_t kindMask);
    // "Step" n: pause once the log row reached is the current row's LogId + n.
    static std::shared_ptr<LogListener> forSteps(std::int32_t steps);
    static std::shared_ptr<LogListener> create(bool limitSet, std::int32_t limit, std::int32_t kindMask);

    // The current log listener, if any.
    static LogListener* current();

    void onEvent(const ReplayEventRecord& record) override;
    // Subscribes to initialize, finalize, the replay step and submitJob
    // events, and becomes the current log listener.
    void enable() override;
    void disable() override;

    bool limitSet() const { return limitSet_; }
    std::int32_t limit() const { return limit_; }
    std::int32_t kindMask() const { return kindMask_; }

private:
    LogListener(bool limitSet, std::int32_t limit, std::int32_t kindMask);
    void stop();

    bool limitSet_;
    std::int32_t limit_;
    std::int32_t kindMask_;
};

} // namespace job_level
