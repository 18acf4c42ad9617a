#pragma once

#include "replay/ReplayEvent.h"

#include <cstdint>
#include <string_view>

namespace job_level {

class ReplayAgent;

// What the three proxies of the replay agent share: the way back to the
// agent, and the trace and events around every call they stand in for.
class ReplayMiddlemanAgent {
public:
    explicit ReplayMiddlemanAgent(ReplayAgent& agent)
        : agent_(agent)
    {
    }
    virtual ~ReplayMiddlemanAgent() = default;
    ReplayMiddlemanAgent(const ReplayMiddlemanAgent&) = delete;
    ReplayMiddlemanAgent& operator=(const ReplayMiddlemanAgent&) = delete;

    ReplayAgent& agent() const { return agent_; }

protected:
    // While the agent is disabled the proxies only pass calls on: nothing
    // is traced, announced or recorded.
    bool bypassed() const;

    // One intercepted call: its name at the call's level, then its arguments
    // one a line at the next level, indented under it; finish() writes the
    // "return" line. The record's code is that of the event after the call;
    // before() raises the one before it.
    class Call {
    public:
        Call(ReplayMiddlemanAgent& middleman, int level, const char* name, ReplayEventRecord record);
        void argument(const char* label, std::string_view value);
        void argument(const char* label, std::int64_t value);
        void before();
        // Raises the event after the call with its result and writes "return".
        void finish(std::int32_t result);
        // As finish, for a call without a result.
        void finish();

        ReplayEventRecord record;

    private:
        ReplayMiddlemanAgent& middleman_;
        int level_;
    };

private:
    ReplayAgent& agent_;
};

} // namespace job_level
