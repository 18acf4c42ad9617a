/*
 * Exposes job entries owned elsewhere as a flat table, holding only pointers in rows_, kept sorted
 * by ascending job id so lookups can use a binary search. jobAdded inserts or replaces, and
 * jobChanged refreshes only the status cell. removeJob and clearJobs call the owner's eraser
 * between the begin and end notifications, so the view never reads a pointer whose entry is gone.
 */
#include "ui/grid/JobListModel.h"

#include <algorithm>

using tarn::client::JobEntry;

namespace {

const char* const kHeaders[JobListModel::kColumnCount] = {"Job Id", "Job Status", "Application Name",
    "Application Version", "Argument", "Priority", "Core", "Abortable", "Average Time", "Max Time"};

// This is the comparator for lower_bound: an entry sorts before any id larger than its own.
bool idBefore(const JobEntry* entry, std::int32_t jobId)
{
    return entry->jobId < jobId;
}

} // namespace

void JobListModel::jobAdded(const JobEntry& entry)
{
    // Ids rise, so a new job almost always goes last.
    if (rows_.empty() || rows_.back()->jobId < entry.jobId) {
        const int row = static_cast<int>(rows_.size());
        beginInsertRows({}, row, row);
        rows_.push_back(&entry);
        endInsertRows();
        return;
    }
    // Here the new id is at most the last one, so lower_bound finds an entry and dereferencing it
    // is valid.
    auto position = std::lower_bound(rows_.begin(), rows_.end(), entry.jobId, idBefore);
    const int row = static_cast<int>(position - rows_.begin());
    // An id already listed has its pointer swapped for the new entry and its whole row refreshed,
    // so no duplicate row appears.
    if ((*position)->jobId == entry.jobId) {
        *position = &entry;
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
        return;
    }
    beginInsertRows({}, row, row);
    rows_.insert(position, &entry);
    endInsertRows();
}

void JobListModel::jobChanged(std::int32_t jobId)
{
    const int row = rowOf(jobId);
    // Only column 1, the status, is refreshed.
    if (row >= 0)
        emit dataChanged(index(row, 1), index(row, 1));
}

void JobListModel::removeJob(std::int32_t jobId, const std::function<void()>& eraseJob)
{
    const int row = rowOf(jobId);
    if (row < 0) {
        // The eraser runs even for an id that is not in the list.
        eraseJob();
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    // Erasing between beginRemoveRows and endRemoveRows keeps the view from touching the removed
    // entry.
    eraseJob();
    endRemoveRows();
}

void JobListModel::clearJobs(const std::function<void()>& eraseAll)
{
    beginResetModel();
    rows_.clear();
    eraseAll();
    endResetModel();
}

const JobEntry* JobListModel::job(int row) const
{
    // Out-of-range rows, including -1 from rowOf, give nullptr.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

int JobListModel::rowOf(std::int32_t jobId) const
{
    auto position = std::lower_bound(rows_.begin(), rows_.end(), jobId, idBefore);
    return position != rows_.end() && (*position)->jobId == jobId ? static_cast<int>(position - rows_.begin())
                                                                  : -1;
}

QString JobListModel::cellText(const JobEntry& job, int column) const
{
    const auto& description = job.description;
    switch (column) {
    case 0:
        return QString::number(job.jobId);
    case 1:
        return QString::fromUtf8(tarn::client::jobStateText(job.state));
    case 2:
        return QString::fromStdString(description.appName);
    case 3:
        return QString::fromStdString(description.appVersion);
    case 4:
        return QString::fromStdString(description.argument);
    case 5:
        return QString::number(description.priority);
    case 6:
        return QString::number(description.cores);
    case 7:
        return description.abortable ? QStringLiteral("Yes") : QStringLiteral("No");
    case 8:
        return QString::fromStdString(description.avgTime);
    case 9:
        return QString::fromStdString(description.maxTime);
    default:
        return {};
    }
}

int JobListModel::rowCount(const QModelIndex& parent) const
{
    // Children of a valid index have no rows, so the model is a flat table.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int JobListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant JobListModel::data(const QModelIndex& index, int role) const
{
    const JobEntry* entry = job(index.row());
    // Only display text is given; any other role gets an empty QVariant.
    if (!entry || role != Qt::DisplayRole)
        return {};
    return cellText(*entry, index.column());
}

QVariant JobListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(kHeaders[section]);
}
