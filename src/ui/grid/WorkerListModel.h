#pragma once

#include "grid/WorkerManager.h"

#include <QAbstractTableModel>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

// The worker list as a table over the worker manager's records: one row per
// worker, followed by one row per job of that worker while it is expanded.
// The manager tells the model of every change (WorkerManagerWithDialog); a
// change touches only the rows of that worker, so a thousand workers
// reporting every few seconds cost a thousand small signals, not a thousand
// rebuilt lists.
class WorkerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 25;
    // The columns of a job row (job owner … application name).
    static constexpr int kFirstJobColumn = 4;
    static constexpr int kLastJobColumn = 10;

    explicit WorkerListModel(const tarn::client::WorkerManager& workers);

    // After the manager added or replaced the worker's record.
    void workerUpdated(std::int32_t workerId);
    // Around the manager's erasing of one record or of all.
    void removeWorker(std::int32_t workerId, const std::function<void()>& erase);
    void clearWorkers(const std::function<void()>& erase);
    // After the manager's selected set changed for one worker, or for all.
    void selectionChanged(std::int32_t workerId);
    void allSelectionsChanged();

    bool isExpanded(std::int32_t workerId) const { return expanded_.count(workerId) != 0; }
    bool anyExpanded() const { return !expanded_.empty(); }
    void setExpanded(std::int32_t workerId, bool expanded);
    void setAllExpanded(bool expanded);

    // The worker a row belongs to, and whether it is the worker's own row.
    std::int32_t workerIdAt(int row) const;
    bool isWorkerRow(int row) const;
    // The worker's own row, or -1.
    int rowOf(std::int32_t workerId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Orders the workers by the column; each keeps its job rows below it.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // Some worker was expanded or collapsed (the job columns may change).
    void expansionChanged();

private:
    struct Row {
        std::int32_t workerId;
        // -1 for the worker's own row, else the index of its job.
        int job;
        bool operator==(const Row&) const = default;
    };

    QString workerCell(const tarn::client::WorkerInfo& worker, int column) const;
    QString jobCell(const tarn::client::WorkerJob& job, int column) const;
    int jobRowsWanted(std::int32_t workerId) const;
    // The number of rows after the worker's own row that belong to it.
    int jobRowsShown(int workerRow) const;
    void resizeBlock(std::int32_t workerId);
    void reindex();

    const tarn::client::WorkerManager& workers_;
    std::vector<Row> rows_;
    std::unordered_map<std::int32_t, int> workerRows_;
    std::set<std::int32_t> expanded_;
};
