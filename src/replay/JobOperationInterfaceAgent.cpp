/*
 * Stands between the middleware and the real job operations. When bypassed, calls go straight to
 * target_. Otherwise each is traced, and before and after events are raised through Call. When
 * replaying, submitJob takes its id from agent().answerSubmit for the job's argument, and the
 * other operations return 0 without reaching target_. When logging, each real submission is saved
 * as a dispatch row with its id and argument. A null target gives 0 (nullopt for jobArgument).
 */
#include "replay/JobOperationInterfaceAgent.h"

#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"

namespace job_level {

namespace {

ReplayEventRecord recordOf(std::uint32_t code, std::int32_t jobId = 0)
{
    ReplayEventRecord record;
    record.code = code;
    record.jobId = jobId;
    return record;
}

} // namespace

bool JobOperationInterfaceAgent::replaying() const
{
    return agent().currentMode().replays();
}

std::int32_t JobOperationInterfaceAgent::submitJob(const tarn::client::JobDescription& job)
{
    if (bypassed())
        return target_ ? target_->submitJob(job) : 0;
    ReplayEventRecord record = recordOf(event_code::kSubmitJob);
    // The record holds pointers to the caller's job and the agent's current log row, not copies.
    record.job = &job;
    record.text = job.argument;
    record.logRow = &agent().currentRow();
    Call call(*this, kLevelSubmitJob, "submitJob", record);
    call.argument("application name: ", job.appName);
    call.argument("application version: ", job.appVersion);
    call.argument("priority: ", job.priority);
    call.argument("argument: ", job.argument);
    call.argument("cores: ", job.cores);
    call.argument("abortable: ", job.abortable ? "true" : "false");
    call.argument("average time: ", job.avgTime);
    call.argument("max time: ", job.maxTime);
    call.before();
    std::int32_t jobId = 0;
    // Replay takes precedence over the target. Logging happens only after a real submission, so
    // the row holds the id the target returned; with no target and no replay, the id stays 0.
    if (replaying()) {
        jobId = agent().answerSubmit(job.argument);
    } else if (target_) {
        jobId = target_->submitJob(job);
        if (agent().currentMode().logs())
            agent().saveLogData(ReplayLogRow::kDispatch, jobId, job.argument);
    }
    call.record.jobId = jobId;
    call.finish(jobId);
    return jobId;
}

int JobOperationInterfaceAgent::abortJob(std::int32_t jobId)
{
    if (bypassed())
        return target_ ? target_->abortJob(jobId) : 0;
    Call call(*this, kLevelAbortJob, "abortJob", recordOf(event_code::kAbortJob, jobId));
    call.argument("job id: ", jobId);
    call.before();
    // Replay or a missing target gives 0 without calling the target.
    int result = (replaying() || !target_) ? 0 : target_->abortJob(jobId);
    call.finish(result);
    return result;
}

int JobOperationInterfaceAgent::sendJobinput(std::int32_t jobId, const std::string& input)
{
    if (bypassed())
        return target_ ? target_->sendJobinput(jobId, input) : 0;
    Call call(*this, kLevelSendJobinput, "sendJobinput", recordOf(event_code::kSendJobinput, jobId));
    call.argument("job id: ", jobId);
    call.argument("job input: ", input);
    call.record.text = input;
    call.before();
    int result = (replaying() || !target_) ? 0 : target_->sendJobinput(jobId, input);
    call.finish(result);
    return result;
}

int JobOperationInterfaceAgent::selectWorker(
    const std::vector<tarn::client::WorkerFilter>& filters, std::int32_t priority)
{
    if (bypassed())
        return target_ ? target_->selectWorker(filters, priority) : 0;
    Call call(*this, kLevelSelectWorker, "selectWorker", recordOf(event_code::kSelectWorker));
    // Only the number of filters is traced, not their contents.
    call.argument("filters: ", static_cast<std::int64_t>(filters.size()));
    call.argument("priority: ", priority);
    call.before();
    int result = (replaying() || !target_) ? 0 : target_->selectWorker(filters, priority);
    call.finish(result);
    return result;
}

int JobOperationInterfaceAgent::selectWorker(
    const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore)
{
    if (bypassed())
        return target_ ? target_->selectWorker(workerIds, priority, maxCore) : 0;
    Call call(*this, kLevelSelectWorker, "selectWorker", recordOf(event_code::kSelectWorker));
    // Likewise only the count of worker ids.
    call.argument("workers: ", static_cast<std::int64_t>(workerIds.size()));
    call.argument("priority: ", priority);
    call.argument("max core: ", maxCore);
    call.before();
    int result = (replaying() || !target_) ? 0 : target_->selectWorker(workerIds, priority, maxCore);
    call.finish(result);
    return result;
}

std::optional<std::string> JobOperationInterfaceAgent::jobArgument(std::int32_t jobId) const
{
    // Not traced and not checked for bypass. When replaying, the argument comes from the replay
    // database's dispatch rows.
    if (replaying())
        return agent().database().dispatchArgument(jobId);
    return target_ ? target_->jobArgument(jobId) : std::nullopt;
}

} // namespace job_level
