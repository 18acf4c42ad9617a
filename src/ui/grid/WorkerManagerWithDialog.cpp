/*
 * Each change is first applied to the base manager and then passed to the list model as the worker
 * rows to refresh, and the cores summary is computed again after an update, a removal or a clear.
 * For removal and clearing the model is given the erasing as a callback and runs it itself, so it
 * can act both before and after the records go. The window is made only when dialog() is first
 * called, and every later summary is pushed to it.
 */
#include "ui/grid/WorkerManagerWithDialog.h"

#include "ui/grid/WorkerInformationDialog.h"

WorkerManagerWithDialog::WorkerManagerWithDialog()
    : model_(*this)
{
}

WorkerManagerWithDialog::~WorkerManagerWithDialog() = default;

void WorkerManagerWithDialog::update(const tarn::client::WorkerInfo& worker)
{
    WorkerManager::update(worker);
    model_.workerUpdated(worker.workerId);
    updateSummary();
}

void WorkerManagerWithDialog::setUsage(std::int32_t workerId, std::int32_t coreUsed,
    const std::string& cpuUsage, const std::string& ramUsage, const std::string& description)
{
    WorkerManager::setUsage(workerId, coreUsed, cpuUsage, ramUsage, description);
    // A worker not listed gets no row.
    if (find(workerId))
        model_.workerUpdated(workerId);
}

void WorkerManagerWithDialog::select(std::int32_t workerId, bool on)
{
    WorkerManager::select(workerId, on);
    model_.selectionChanged(workerId);
}

void WorkerManagerWithDialog::selectAll(bool on)
{
    // This calls the base select directly, so the model hears one change for all workers instead
    // of one change per worker.
    for (const auto& worker : workers())
        WorkerManager::select(worker.workerId, on);
    model_.allSelectionsChanged();
}

void WorkerManagerWithDialog::remove(std::int32_t workerId)
{
    model_.removeWorker(workerId, [&] { WorkerManager::remove(workerId); });
    updateSummary();
}

void WorkerManagerWithDialog::clear()
{
    model_.clearWorkers([&] { WorkerManager::clear(); });
    updateSummary();
}

void WorkerManagerWithDialog::updateSummary()
{
    summary_ = QString::fromStdString(coreSummary());
    if (dialog_)
        dialog_->showSummary(summary_);
}

WorkerInformationDialog& WorkerManagerWithDialog::dialog()
{
    if (!dialog_) {
        // The operations pointer is read here, once, so it has to be set before this first call.
        dialog_ = std::make_unique<WorkerInformationDialog>(*this, model_, operations_);
        // updateSummary only reaches a window that already exists, so a new window is given the
        // summary now.
        dialog_->showSummary(summary_);
    }
    return *dialog_;
}
