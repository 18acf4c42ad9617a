/*
 * Carries out the shared part of each intercepted call: Call traces the call's name and its
 * arguments, before() raises the record with event_code::kBefore added to its code, and finish()
 * raises the record itself, with the result when one is given, then traces the return.
 */
#include "replay/ReplayMiddlemanAgent.h"

#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"

namespace job_level {

bool ReplayMiddlemanAgent::bypassed() const
{
    // Only the DISABLED id bypasses; NONE, LOG and the replay modes are all traced.
    return agent_.currentMode().id == ReplayMode::kDisabled;
}

ReplayMiddlemanAgent::Call::Call(
    ReplayMiddlemanAgent& middleman, int level, const char* name, ReplayEventRecord eventRecord)
    : record(eventRecord)
    , middleman_(middleman)
    , level_(level)
{
    replayTrace(1, level_) << name;
}

void ReplayMiddlemanAgent::Call::argument(const char* label, std::string_view value)
{
    replayTrace(0, level_ + 1) << label << value;
}

void ReplayMiddlemanAgent::Call::argument(const char* label, std::int64_t value)
{
    replayTrace(0, level_ + 1) << label << value;
}

void ReplayMiddlemanAgent::Call::before()
{
    // A copy, so the record keeps the code of the event after the call for finish().
    ReplayEventRecord beforeRecord = record;
    beforeRecord.code += event_code::kBefore;
    middleman_.agent().raise(beforeRecord);
}

void ReplayMiddlemanAgent::Call::finish(std::int32_t result)
{
    record.result = result;
    middleman_.agent().raise(record);
    replayTrace(-1, level_) << "return " << result;
}

void ReplayMiddlemanAgent::Call::finish()
{
    middleman_.agent().raise(record);
    replayTrace(-1, level_) << "return";
}

} // namespace job_level
