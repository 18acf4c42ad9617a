#pragma once

#include "grid/message/WorkerInfo.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tarn::client {

// The workers the broker reported, at most one record per worker id in the
// order of first report, and the set of workers selected by the user or
// confirmed by the broker.
class WorkerManager {
public:
    virtual ~WorkerManager() = default;

    // Replaces the record with the same worker id, or appends it.
    virtual void update(const WorkerInfo& worker);
    // Overwrites these fields of the worker with that id.
    virtual void setUsage(std::int32_t workerId, std::int32_t coreUsed, const std::string& cpuUsage,
        const std::string& ramUsage, const std::string& description);
    virtual void select(std::int32_t workerId, bool on);
    // select(id, on) for every listed worker.
    virtual void selectAll(bool on);
    // Erases the record; the selected set is not touched.
    virtual void remove(std::int32_t workerId);
    // Erases every record; the selected set is not touched.
    virtual void clear();

    const std::vector<WorkerInfo>& workers() const { return workers_; }
    const std::set<std::int32_t>& selected() const { return selected_; }
    const WorkerInfo* find(std::int32_t workerId) const;
    // "%d/%d/%d": the sums of cores used, available and in total.
    std::string coreSummary() const;

private:
    std::vector<WorkerInfo> workers_;
    std::set<std::int32_t> selected_;
};

} // namespace tarn::client
