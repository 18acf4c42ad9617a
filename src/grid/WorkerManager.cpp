/*
 * Keeps the broker's worker records in a vector searched linearly by worker id, with a separate
 * set of selected ids. Records and selection are independent: removing or clearing records leaves
 * selections in place, and an id can be selected without a record.
 */
#include "grid/WorkerManager.h"

#include <algorithm>

namespace tarn::client {

namespace {

template <typename List> auto findWorker(List& workers, std::int32_t workerId)
{
    return std::find_if(workers.begin(), workers.end(),
        [workerId](const WorkerInfo& worker) { return worker.workerId == workerId; });
}

} // namespace

void WorkerManager::update(const WorkerInfo& worker)
{
    // The whole record is replaced, usage fields included.
    auto found = findWorker(workers_, worker.workerId);
    if (found == workers_.end())
        workers_.push_back(worker);
    else
        *found = worker;
}

void WorkerManager::setUsage(std::int32_t workerId, std::int32_t coreUsed, const std::string& cpuUsage,
    const std::string& ramUsage, const std::string& description)
{
    auto found = findWorker(workers_, workerId);
    // An unknown id is ignored; setUsage never creates a record.
    if (found == workers_.end())
        return;
    found->coreUsed = coreUsed;
    found->cpuUsage = cpuUsage;
    found->ramUsage = ramUsage;
    found->description = description;
}

void WorkerManager::select(std::int32_t workerId, bool on)
{
    if (on)
        selected_.insert(workerId);
    else
        selected_.erase(workerId);
}

void WorkerManager::selectAll(bool on)
{
    // Only ids that have a record are touched; selected ids without a record stay selected.
    for (const WorkerInfo& worker : workers_)
        select(worker.workerId, on);
}

void WorkerManager::remove(std::int32_t workerId)
{
    auto found = findWorker(workers_, workerId);
    if (found != workers_.end())
        workers_.erase(found);
}

void WorkerManager::clear()
{
    workers_.clear();
}

const WorkerInfo* WorkerManager::find(std::int32_t workerId) const
{
    auto found = findWorker(workers_, workerId);
    // The pointer goes into the vector and is invalidated by an appending update, remove or clear.
    return found == workers_.end() ? nullptr : &*found;
}

std::string WorkerManager::coreSummary() const
{
    // Summed in long long so that many 32-bit counts cannot overflow; records with used 2 and 4,
    // available 6 and 0, total 8 and 4 give "6/6/12".
    long long used = 0, available = 0, total = 0;
    for (const WorkerInfo& worker : workers_) {
        used += worker.coreUsed;
        available += worker.coreAvailable;
        total += worker.coreNumber;
    }
    return std::to_string(used) + "/" + std::to_string(available) + "/" + std::to_string(total);
}

} // namespace tarn::client
