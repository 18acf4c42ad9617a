/*
 * Extends the job manager so every add, state change, removal and clear also reaches the job list
 * model, and state changes also reach the listeners; the job window is built lazily over that
 * model.
 */
#include "ui/grid/JobManagerWithDialog.h"

#include "ui/grid/JobInformationDialog.h"

JobManagerWithDialog::JobManagerWithDialog() = default;
JobManagerWithDialog::~JobManagerWithDialog() = default;

void JobManagerWithDialog::setState(std::int32_t jobId, std::int32_t state)
{
    JobManager::setState(jobId, state);
    // Ids the manager does not hold reach neither the model nor the listeners.
    if (!find(jobId))
        return;
    model_.jobChanged(jobId);
    for (const auto& listener : stateListeners_)
        listener(jobId, state);
}

void JobManagerWithDialog::remove(std::int32_t jobId)
{
    // The model brackets the manager's erase, so the row leaves the view while the entry goes.
    model_.removeJob(jobId, [&] { JobManager::remove(jobId); });
}

void JobManagerWithDialog::clear()
{
    model_.clearJobs([&] { JobManager::clear(); });
}

void JobManagerWithDialog::add(tarn::client::JobEntry entry)
{
    const std::int32_t jobId = entry.jobId;
    JobManager::add(std::move(entry));
    model_.jobAdded(*find(jobId));
}

JobInformationDialog& JobManagerWithDialog::dialog()
{
    if (!dialog_) {
        dialog_ = std::make_unique<JobInformationDialog>(model_);
        dialog_->setJobActivated(jobActivated_);
    }
    return *dialog_;
}

void JobManagerWithDialog::setJobActivated(std::function<void(std::int32_t jobId)> activated)
{
    jobActivated_ = std::move(activated);
    if (dialog_)
        dialog_->setJobActivated(jobActivated_);
}
