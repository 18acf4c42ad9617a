#pragma once

#include "grid/WorkerManager.h"
#include "ui/grid/WorkerListModel.h"

#include <QString>
#include <memory>

namespace tarn::client {
class OperationInterfaceExtension;
}
class WorkerInformationDialog;

// The workers the broker reported, shown: every change also reaches the
// worker list model and the cores summary. The window is made on first show
// and owned here.
class WorkerManagerWithDialog : public tarn::client::WorkerManager {
public:
    WorkerManagerWithDialog();
    ~WorkerManagerWithDialog() override;

    void update(const tarn::client::WorkerInfo& worker) override;
    void setUsage(std::int32_t workerId, std::int32_t coreUsed, const std::string& cpuUsage,
        const std::string& ramUsage, const std::string& description) override;
    void select(std::int32_t workerId, bool on) override;
    void selectAll(bool on) override;
    void remove(std::int32_t workerId) override;
    // Also empties the window, which would otherwise show workers that are gone.
    void clear() override;

    WorkerListModel& model() { return model_; }
    // "%d/%d/%d" of the cores, as of the last update or removal.
    const QString& summary() const { return summary_; }
    // What the window's buttons call; must be set before the window is made.
    void setOperations(tarn::client::OperationInterfaceExtension* operations) { operations_ = operations; }
    WorkerInformationDialog& dialog();
    bool hasDialog() const { return dialog_ != nullptr; }

private:
    void updateSummary();

    WorkerListModel model_;
    QString summary_ = QStringLiteral("0/0/0");
    tarn::client::OperationInterfaceExtension* operations_ = nullptr;
    std::unique_ptr<WorkerInformationDialog> dialog_;
};
