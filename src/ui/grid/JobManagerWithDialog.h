#pragma once

#include "grid/JobManager.h"
#include "ui/grid/JobListModel.h"

#include <functional>
#include <memory>
#include <vector>

class JobInformationDialog;

// The client's jobs, shown: every change also reaches the job list model,
// which the job window shows, and the listeners of state changes (the
// command-line windows). The window is made on first show and owned here.
class JobManagerWithDialog : public tarn::client::JobManager {
public:
    using StateListener = std::function<void(std::int32_t jobId, std::int32_t state)>;

    JobManagerWithDialog();
    ~JobManagerWithDialog() override;

    void setState(std::int32_t jobId, std::int32_t state) override;
    void remove(std::int32_t jobId) override;
    void clear() override;
    void add(tarn::client::JobEntry entry) override;

    JobListModel& model() { return model_; }
    // The job window, made on first use.
    JobInformationDialog& dialog();
    bool hasDialog() const { return dialog_ != nullptr; }
    // What double-clicking a job in the window does (given before or after the window is made).
    void setJobActivated(std::function<void(std::int32_t jobId)> activated);
    void addStateListener(StateListener listener) { stateListeners_.push_back(std::move(listener)); }
    void clearStateListeners() { stateListeners_.clear(); }

private:
    JobListModel model_;
    std::unique_ptr<JobInformationDialog> dialog_;
    std::vector<StateListener> stateListeners_;
    std::function<void(std::int32_t)> jobActivated_;
};
