#pragma once

#include "ui/grid/GridListWindow.h"

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class WorkerListModel;
namespace tarn::client {
class OperationInterfaceExtension;
class WorkerManager;
} // namespace tarn::client

// "Worker Information": the workers and, below each expanded worker, its
// jobs; buttons to expand and shrink the job rows, to ask the broker for the
// selected workers or for none, and to select the rows whose worker matches
// a logic expression over its fields. The job columns are hidden while no
// worker is expanded.
class WorkerInformationDialog : public GridListWindow {
    Q_OBJECT
public:
    // operations: where "Select Worker" and "DeSelect" go; null sends nothing.
    WorkerInformationDialog(const tarn::client::WorkerManager& workers, WorkerListModel& model,
        tarn::client::OperationInterfaceExtension* operations);

    void showSummary(const QString& summary);
    QString summaryText() const;

    // The buttons.
    void expandJobs();
    void shrinkJobs();
    void selectWorkers();
    void deselectWorkers();
    // Selects the rows of the workers the filter text matches; a text that
    // does not compile selects nothing.
    void filterWorkers();

    QComboBox& priorityClass() { return *priorityClass_; }
    QLineEdit& maxCores() { return *maxCores_; }
    QLineEdit& filterText() { return *filterText_; }
    // The workers of the selected worker rows, in ascending order.
    std::vector<std::int32_t> selectedWorkerIds() const;

protected:
    bool columnShown(int column) const override;

private:
    const tarn::client::WorkerManager& workers_;
    WorkerListModel& model_;
    tarn::client::OperationInterfaceExtension* operations_;
    QComboBox* priorityClass_;
    QLineEdit* maxCores_;
    QLineEdit* filterText_;
    QLabel* summary_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int sortColumn_ = -1;
};
