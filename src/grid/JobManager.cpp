/*
 * Keeps the client's job table and two counters in step: every state change passes through
 * count(), which takes the old state out and adds the new one.
 */
#include "grid/JobManager.h"

namespace tarn::client {

const char* jobStateText(std::int32_t state)
{
    static const char* const texts[]
        = {"Waiting", "Submit Done", "Assign Done", "Doing", "Done", "Fail", "Drop", "Abort"};
    // The array order matches the JobState values 0 to 7, which index it directly.
    return state >= kJobWaiting && state <= kJobAbort ? texts[state] : "";
}

void JobManager::count(std::int32_t state, int change)
{
    // Assign Done and Doing count as doing; every state except Done and Drop counts toward the
    // total, so a job in Fail or Abort still counts.
    if (state == kJobAssignDone || state == kJobDoing)
        doing_ += change;
    if (state != kJobDone && state != kJobDrop)
        total_ += change;
}

void JobManager::setState(std::int32_t jobId, std::int32_t state)
{
    JobEntry* job = find(jobId);
    if (!job)
        return;
    count(job->state, -1);
    job->state = state;
    count(state, +1);
}

void JobManager::remove(std::int32_t jobId)
{
    auto found = jobs_.find(jobId);
    if (found == jobs_.end())
        return;
    count(found->second.state, -1);
    jobs_.erase(found);
}

void JobManager::clear()
{
    jobs_.clear();
    submitQueue_.clear();
    doing_ = 0;
    total_ = 0;
}

void JobManager::add(JobEntry entry)
{
    auto [position, added] = jobs_.try_emplace(entry.jobId, entry);
    // Replacing an existing id first uncounts its old state, so the counters stay right.
    if (!added) {
        count(position->second.state, -1);
        position->second = entry;
    }
    count(entry.state, +1);
}

JobEntry* JobManager::find(std::int32_t jobId)
{
    auto found = jobs_.find(jobId);
    return found == jobs_.end() ? nullptr : &found->second;
}

const JobEntry* JobManager::find(std::int32_t jobId) const
{
    auto found = jobs_.find(jobId);
    return found == jobs_.end() ? nullptr : &found->second;
}

} // namespace tarn::client
