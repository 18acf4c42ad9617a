#pragma once

#include "grid/JobDescription.h"

#include <cstdint>
#include <deque>
#include <map>

namespace tarn::client {

// Job states, as held in JobEntry::state.
enum JobState : std::int32_t {
    kJobWaiting = 0,
    kJobSubmitDone = 1,
    kJobAssignDone = 2,
    kJobDoing = 3,
    kJobDone = 4,
    kJobFail = 5,
    kJobDrop = 6,
    kJobAbort = 7,
};

// "Waiting", "Submit Done", "Assign Done", "Doing", "Done", "Fail", "Drop",
// "Abort"; "" for any other value.
const char* jobStateText(std::int32_t state);

// One job known to the client.
struct JobEntry {
    std::int32_t jobId = 0;
    std::int32_t state = kJobWaiting;
    JobDescription description;
    // The client's own follow-up of what the search heard: the job's answer
    // was passed on; its end was; it was aborted and raises nothing more.
    bool answered = false;
    bool ended = false;
    bool aborted = false;
};

// The client's jobs by id (ids rise, so the order is that of creation), the
// queue of jobs not handed to the broker yet, and the status-bar counters,
// kept up to date with every change so nothing is ever recounted.
class JobManager {
public:
    virtual ~JobManager() = default;

    // Sets the state of the job with that id; nothing when there is none.
    virtual void setState(std::int32_t jobId, std::int32_t state);
    // Erases the job (the submit queue is not touched).
    virtual void remove(std::int32_t jobId);
    // Erases every job and empties the submit queue; ids keep counting.
    virtual void clear();
    virtual void add(JobEntry entry);

    JobEntry* find(std::int32_t jobId);
    const JobEntry* find(std::int32_t jobId) const;
    const std::map<std::int32_t, JobEntry>& jobs() const { return jobs_; }
    // Ids from 1, never reused.
    std::int32_t takeNextJobId() { return nextJobId_++; }

    std::deque<std::int32_t>& submitQueue() { return submitQueue_; }
    const std::deque<std::int32_t>& submitQueue() const { return submitQueue_; }

    // Jobs in state Assign Done or Doing.
    int doingCount() const { return doing_; }
    // Jobs in any state but Done and Drop.
    int totalCount() const { return total_; }

private:
    void count(std::int32_t state, int change);

    std::map<std::int32_t, JobEntry> jobs_;
    std::int32_t nextJobId_ = 1;
    std::deque<std::int32_t> submitQueue_;
    int doing_ = 0;
    int total_ = 0;
};

} // namespace tarn::client
