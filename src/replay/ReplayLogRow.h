#pragma once

#include <cstdint>
#include <string>

namespace job_level {

// One row of a replay log's JobLog table. The IsDispatch column holds the
// kind: 1 a job sent to the grid (Arguments: its command line), 0 a
// message received from the grid (Arguments: the message), 2 a job the
// grid dropped (Arguments: the worker id, decimal).
struct ReplayLogRow {
    enum Kind : std::int32_t { kResult = 0, kDispatch = 1, kDrop = 2 };

    std::int32_t logId = 0;
    std::int32_t jobId = 0;
    std::int32_t kind = kResult;
    std::string arguments;

    bool isDispatch() const { return kind == kDispatch; }
};

} // namespace job_level
