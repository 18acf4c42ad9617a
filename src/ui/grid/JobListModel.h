#pragma once

#include "grid/JobManager.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

// The job list as a table over the job manager's own entries: one row per
// job in the order of ids, the ten columns of the job window. Rows point at
// the manager's entries (which never move while they exist), so a change
// costs a binary search and one row's signal, whatever the number of jobs.
// The manager tells the model of every change (JobManagerWithDialog).
class JobListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 10;

    JobListModel() = default;

    // After the manager added or replaced the entry.
    void jobAdded(const tarn::client::JobEntry& entry);
    // After the manager changed the job's state.
    void jobChanged(std::int32_t jobId);
    // Around the manager's erasing: the row goes while eraseJob runs.
    void removeJob(std::int32_t jobId, const std::function<void()>& eraseJob);
    void clearJobs(const std::function<void()>& eraseAll);

    // The job of a row; null outside the list.
    const tarn::client::JobEntry* job(int row) const;
    // The row of a job id, or -1.
    int rowOf(std::int32_t jobId) const;
    // The ten cells of a row as shown.
    QString cellText(const tarn::client::JobEntry& job, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<const tarn::client::JobEntry*> rows_;
};
