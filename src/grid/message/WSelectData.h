#pragma once

#include "grid/CommandData.h"
#include "grid/message/WorkerFilter.h"

#include <cstdint>
#include <vector>

namespace tarn::client {

// WSELECT (client to broker): selects workers for the user's jobs, either by
// a list of worker ids or by filters.
class WSelectData : public common::CommandData {
public:
    WSelectData() = default;
    WSelectData(std::int32_t uid, std::vector<std::int32_t> workerIds, std::int32_t maxCore,
        std::vector<WorkerFilter> filters, std::int32_t priority);

    // UID; then WORKER_LIST and MAX_CORE when ids are given and no filters,
    // or one FILTER per filter when no ids are given; then PRIORITY.
    void writeTo(tinyxml2::XMLElement& root) const override;
    // Never read on this end.
    int readFrom(const tinyxml2::XMLElement&) override { return -1; }

    std::int32_t uid() const { return uid_; }
    const std::vector<std::int32_t>& workerIds() const { return workerIds_; }
    std::int32_t maxCore() const { return maxCore_; }
    const std::vector<WorkerFilter>& filters() const { return filters_; }
    std::int32_t priority() const { return priority_; }

private:
    std::int32_t uid_ = -1;
    std::vector<std::int32_t> workerIds_;
    std::int32_t maxCore_ = 0;
    std::vector<WorkerFilter> filters_;
    std::int32_t priority_ = 0;
};

} // namespace tarn::client
