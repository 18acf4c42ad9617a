/*
 * Presents workers as a flat table in which each worker row is followed, while the worker is
 * expanded, by one row per job. rows_ holds (worker id, job index) pairs, with job -1 marking a
 * worker row. workerRows_ maps each worker id to its row and is rebuilt by reindex after changes
 * to rows_; expanded_ holds the expanded ids. Cells are read live from the worker manager on each
 * data call. The manager reports through workerUpdated, removeWorker and clearWorkers, the
 * selection calls repaint column 1, and sort reorders whole worker blocks.
 */
#include "ui/grid/WorkerListModel.h"

#include <algorithm>
#include <map>

using tarn::client::WorkerInfo;
using tarn::client::WorkerJob;

namespace {

const char* const kHeaders[WorkerListModel::kColumnCount] = {"+/-", "Selected", "Worker ID", "Job",
    "Job Owner", "Job Owner Id", "Job Owner Ip", "Job Time(s)", "Priority", "Locked", "Application Name",
    "Core", "Organization", "IP", "CPU Speed(MHz)", "CPU Usage(%)", "RAM Size(MB)", "RAM Usage(%)", "INOPS",
    "FLOPS", "Broker IP", "Broker Port", "Use VM", "OS", "Description"};

QString text(const std::string& value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

bool rightAligned(int column)
{
    // Right-aligns the CPU usage, RAM usage, INOPS and FLOPS columns.
    return column == 15 || column == 17 || column == 18 || column == 19;
}

// Sorting compares numbers where a column holds one.
bool numericColumn(int column)
{
    // Worker ID, the job count, and the columns from CPU speed through FLOPS.
    return column == 2 || column == 3 || (column >= 14 && column <= 19);
}

} // namespace

WorkerListModel::WorkerListModel(const tarn::client::WorkerManager& workers)
    : workers_(workers)
{
}

int WorkerListModel::jobRowsWanted(std::int32_t workerId) const
{
    const WorkerInfo* worker = workers_.find(workerId);
    // Unknown or collapsed workers want no job rows; an expanded worker wants one per job it holds
    // now.
    return worker && isExpanded(workerId) ? static_cast<int>(worker->jobs.size()) : 0;
}

int WorkerListModel::jobRowsShown(int workerRow) const
{
    int count = 0;
    // Counts the job rows directly below a worker row, stopping at the next worker row or at the
    // end.
    for (std::size_t row = static_cast<std::size_t>(workerRow) + 1; row < rows_.size() && rows_[row].job >= 0;
         ++row)
        ++count;
    return count;
}

void WorkerListModel::reindex()
{
    workerRows_.clear();
    // Rebuilds the id-to-row map from scratch, since an insert or erase shifts the rows of every
    // later worker.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].job < 0)
            workerRows_[rows_[row].workerId] = static_cast<int>(row);
}

void WorkerListModel::resizeBlock(std::int32_t workerId)
{
    const int start = rowOf(workerId);
    if (start < 0)
        return;
    const int shown = jobRowsShown(start);
    const int wanted = jobRowsWanted(workerId);
    if (wanted > shown) {
        // Example: a worker at row 4 showing 1 job and wanting 3 gets rows 5 and 6 inserted,
        // holding job indices 1 and 2.
        beginInsertRows({}, start + 1 + shown, start + wanted);
        std::vector<Row> added;
        for (int job = shown; job < wanted; ++job)
            added.push_back({workerId, job});
        rows_.insert(rows_.begin() + start + 1 + shown, added.begin(), added.end());
        reindex();
        endInsertRows();
    } else if (wanted < shown) {
        // Shrinking drops the tail: with 3 shown and 1 wanted at row 4, rows 6 to 7 go.
        beginRemoveRows({}, start + 1 + wanted, start + shown);
        rows_.erase(rows_.begin() + start + 1 + wanted, rows_.begin() + start + 1 + shown);
        reindex();
        endRemoveRows();
    }
}

void WorkerListModel::workerUpdated(std::int32_t workerId)
{
    int start = rowOf(workerId);
    // A worker not yet listed gets a worker row at the end and is mapped directly, without a full
    // reindex.
    if (start < 0) {
        start = static_cast<int>(rows_.size());
        beginInsertRows({}, start, start);
        rows_.push_back({workerId, -1});
        workerRows_[workerId] = start;
        endInsertRows();
    }
    // Brings the job rows in line with the worker's current job count, then repaints the worker
    // row and all its job rows.
    resizeBlock(workerId);
    emit dataChanged(index(start, 0), index(start + jobRowsShown(start), kColumnCount - 1));
}

void WorkerListModel::removeWorker(std::int32_t workerId, const std::function<void()>& erase)
{
    const int start = rowOf(workerId);
    if (start < 0) {
        // The manager's entry is erased even when the model has no row for it.
        erase();
        return;
    }
    const int last = start + jobRowsShown(start);
    beginRemoveRows({}, start, last);
    // Removes the worker row and its job rows; for example, a worker at row 2 with 2 job rows
    // removes rows 2 to 4.
    rows_.erase(rows_.begin() + start, rows_.begin() + last + 1);
    // The erase runs between beginRemoveRows and endRemoveRows, after the rows have left rows_.
    erase();
    expanded_.erase(workerId);
    reindex();
    endRemoveRows();
    // Tells the window when no worker is left expanded, so the job columns can be hidden.
    if (expanded_.empty())
        emit expansionChanged();
}

void WorkerListModel::clearWorkers(const std::function<void()>& erase)
{
    // A full reset: rows, map and expansion are emptied, and the manager erases inside the reset.
    beginResetModel();
    rows_.clear();
    workerRows_.clear();
    expanded_.clear();
    erase();
    endResetModel();
    emit expansionChanged();
}

void WorkerListModel::selectionChanged(std::int32_t workerId)
{
    const int row = rowOf(workerId);
    // Column 1 is the Selected cell; only the worker row repaints.
    if (row >= 0)
        emit dataChanged(index(row, 1), index(row, 1));
}

void WorkerListModel::allSelectionsChanged()
{
    // Repaints column 1 over every row, job rows included.
    if (!rows_.empty())
        emit dataChanged(index(0, 1), index(static_cast<int>(rows_.size()) - 1, 1));
}

void WorkerListModel::setExpanded(std::int32_t workerId, bool expanded)
{
    // Unknown workers and requests that change nothing return early without signals.
    if (rowOf(workerId) < 0 || isExpanded(workerId) == expanded)
        return;
    if (expanded)
        expanded_.insert(workerId);
    else
        expanded_.erase(workerId);
    resizeBlock(workerId);
    const int row = rowOf(workerId);
    // On the worker row, only column 0, the +/- sign, changes.
    emit dataChanged(index(row, 0), index(row, 0));
    emit expansionChanged();
}

void WorkerListModel::setAllExpanded(bool expanded)
{
    // Ids are collected first because each setExpanded inserts or removes entries of rows_ while
    // it runs.
    std::vector<std::int32_t> ids;
    for (const Row& row : rows_)
        if (row.job < 0)
            ids.push_back(row.workerId);
    for (std::int32_t workerId : ids)
        setExpanded(workerId, expanded);
}

std::int32_t WorkerListModel::workerIdAt(int row) const
{
    // Out-of-range rows give 0; on a job row, the result is the owning worker's id.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].workerId
                                                            : 0;
}

bool WorkerListModel::isWorkerRow(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(row)].job < 0;
}

int WorkerListModel::rowOf(std::int32_t workerId) const
{
    auto found = workerRows_.find(workerId);
    return found == workerRows_.end() ? -1 : found->second;
}

int WorkerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WorkerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QString WorkerListModel::workerCell(const WorkerInfo& worker, int column) const
{
    switch (column) {
    case 0:
        // A + marks a collapsed worker, a - an expanded one.
        return isExpanded(worker.workerId) ? QStringLiteral("-") : QStringLiteral("+");
    case 1:
        return workers_.selected().count(worker.workerId) ? QStringLiteral("Yes") : QStringLiteral("No");
    case 2:
        return QString::number(worker.workerId);
    case 3:
        // For example, 0 and 1 give "0Job" and "1Job", and 3 gives "3Jobs".
        return QString::number(worker.jobs.size())
            + (worker.jobs.size() <= 1 ? QStringLiteral("Job") : QStringLiteral("Jobs"));
    case 11:
        return QStringLiteral("%1/%2/%3")
            .arg(worker.coreUsed)
            .arg(worker.coreAvailable)
            .arg(worker.coreNumber);
    case 12:
        return text(worker.organization);
    case 13:
        return text(worker.externalIp) + QLatin1Char('/') + text(worker.internalIp);
    case 14:
        return text(worker.cpuSpeed) + QStringLiteral(" MHz");
    case 15:
        return text(worker.cpuUsage) + QLatin1Char('%');
    case 16:
        return text(worker.ramSize) + QStringLiteral(" MB");
    case 17:
        return text(worker.ramUsage) + QLatin1Char('%');
    case 18:
        return text(worker.intOps);
    case 19:
        return text(worker.floatOps);
    case 20:
        return text(worker.brokerIp);
    case 21:
        return text(worker.brokerPort);
    case 22:
        return worker.virtualMachine ? QStringLiteral("Yes") : QStringLiteral("No");
    case 23:
        return text(worker.os);
    case 24:
        return text(worker.description);
    default:
        return {};
    }
}

QString WorkerListModel::jobCell(const WorkerJob& job, int column) const
{
    static const char* const classes[] = {"A1", "A2", "B1", "B2", "C"};
    switch (column) {
    case 4:
        return text(job.userName);
    case 5:
        return QString::number(job.userId);
    case 6:
        return text(job.userIp);
    case 7:
        return text(job.time);
    case 8:
        // Priorities 1 to 5 show as A1, A2, B1, B2 and C; any other value shows an empty cell.
        return job.priority >= 1 && job.priority <= 5 ? QString::fromLatin1(classes[job.priority - 1])
                                                      : QString();
    case 9:
        return job.locked ? QStringLiteral("YES") : QStringLiteral("NO");
    case 10:
        return text(job.appName);
    default:
        return {};
    }
}

QVariant WorkerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    if (role == Qt::TextAlignmentRole)
        return rightAligned(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const WorkerInfo* worker = workers_.find(row.workerId);
    // A row whose worker the manager no longer holds shows empty.
    if (!worker)
        return {};
    // Worker rows fill only the worker columns and job rows only the job columns 4 to 10; other
    // cells come back empty.
    if (row.job < 0)
        return workerCell(*worker, index.column());
    // A job row can outlive the job it points at until the next workerUpdated shrinks the block,
    // so an index past the worker's jobs shows empty.
    if (row.job >= static_cast<int>(worker->jobs.size()))
        return {};
    return jobCell(worker->jobs[static_cast<std::size_t>(row.job)], index.column());
}

QVariant WorkerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(kHeaders[section]);
}

void WorkerListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    // One key per worker, taken from its own row's cell.
    std::map<std::int32_t, QString> keys;
    std::vector<std::int32_t> ids;
    for (const Row& row : rows_) {
        if (row.job >= 0)
            continue;
        ids.push_back(row.workerId);
        // Job rows are skipped, so each block moves as one, keyed by its worker row's cell. A
        // worker the manager lacks gets an empty key through keys[] later.
        if (const WorkerInfo* worker = workers_.find(row.workerId))
            keys[row.workerId] = workerCell(*worker, column);
    }
    const bool numeric = numericColumn(column);
    auto before = [&](std::int32_t a, std::int32_t b) {
        const QString& left = keys[a];
        const QString& right = keys[b];
        if (numeric) {
            // Numeric keys use the text before the first space with % removed; for example, "2400
            // MHz" gives 2400 and "35%" gives 35. Text that does not parse counts as 0.
            const double x = left.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('%')).toDouble();
            const double y = right.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('%')).toDouble();
            if (x != y)
                return order == Qt::AscendingOrder ? x < y : x > y;
            // Equal keys are never ordered, so stable_sort keeps their current relative order.
            return false;
        }
        const int compared = left.compare(right);
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is remembered as its (worker, job) pair before rows move, so it can be
    // found again afterwards.
    const QModelIndexList persistent = persistentIndexList();
    std::vector<Row> keysOfPersistent;
    for (const QModelIndex& index : persistent)
        keysOfPersistent.push_back(rows_[static_cast<std::size_t>(index.row())]);
    std::stable_sort(ids.begin(), ids.end(), before);
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (std::int32_t workerId : ids) {
        // rowOf still reads the map of the old order here, so each block is copied from its old
        // position; reindex comes after.
        const int start = rowOf(workerId);
        const int shown = jobRowsShown(start);
        sorted.insert(sorted.end(), rows_.begin() + start, rows_.begin() + start + 1 + shown);
    }
    rows_ = std::move(sorted);
    reindex();
    QModelIndexList moved;
    for (std::size_t i = 0; i < keysOfPersistent.size(); ++i) {
        const Row& key = keysOfPersistent[i];
        const int start = rowOf(key.workerId);
        // A job row lands at its worker's new row plus 1 plus its job index, in the same column.
        moved << index(start + 1 + key.job, persistent[static_cast<int>(i)].column());
    }
    // Views keep their selection and current item across the sort because their indexes move to
    // the new rows.
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
