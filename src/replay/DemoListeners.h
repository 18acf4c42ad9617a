#pragma once

#include "replay/ReplayEvent.h"

namespace job_level {

// Shows a message box with the message of every job result the algorithm is
// about to handle during a replay.
class MyOnMessageBeforeListener : public ReplayEvent::Listener {
public:
    void onEvent(const ReplayEventRecord& record) override;
    std::string getName() const override { return "[Demo] OnMessage-Before Listener"; }
    void enable() override;
    void disable() override;
};

// Shows a message box with the argument of every job submitted during a
// replay, before and after the submission.
class MySubmitJobListener : public ReplayEvent::Listener {
public:
    void onEvent(const ReplayEventRecord& record) override;
    std::string getName() const override { return "[Demo] SubmitJob Listener"; }
    void enable() override;
    void disable() override;
};

// Makes the two demonstration listeners (once; they live as long as the
// program, in the registry but not subscribed).
void createDemoListeners();

} // namespace job_level
