/*
 * Presents the grid job model in a GridListWindow, with one toggleable menu item per model column.
 * Double-clicking a row passes that job's id to the callback set by setJobActivated. A Copy key
 * press on the list is caught by the event filter and puts the selected rows on the clipboard.
 */
#include "ui/grid/JobInformationDialog.h"

#include "ui/grid/JobListModel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>

namespace {

std::vector<std::pair<QString, int>> jobMenuItems()
{
    const char* const captions[] = {"JID", "Job Status", "Application Name", "Application Verision",
        "Argument", "Priority", "Core", "Abortable", "Average Time", "Max Time"};
    std::vector<std::pair<QString, int>> items;
    // Caption i toggles column i, in the model's column order.
    for (int column = 0; column < JobListModel::kColumnCount; ++column)
        items.emplace_back(QString::fromLatin1(captions[column]), column);
    return items;
}

} // namespace

JobInformationDialog::JobInformationDialog(JobListModel& model)
    : GridListWindow(
        QStringLiteral("Job Information"), QStringLiteral("JobInformationDialog"), jobMenuItems())
    , model_(model)
{
    list().setModel(&model_);
    // These are minimum widths in characters, one per column in model order; the Argument column
    // gets 40.
    setUpColumns({6, 11, 8, 6, 40, 4, 4, 4, 6, 6});
    list().installEventFilter(this);
    connect(&list(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const auto* job = model_.job(index.row());
        if (job && activated_)
            activated_(job->jobId);
    });
    resize(760, 360);
}

QString JobInformationDialog::selectedRowsText() const
{
    auto rows = const_cast<JobInformationDialog*>(this)->list().selectionModel()->selectedRows();
    // The rows are sorted by row number, so the copied lines run top to bottom whatever order they
    // were selected in.
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& index : rows) {
        const auto* job = model_.job(index.row());
        if (!job)
            continue;
        QStringList cells;
        for (int column = 0; column < JobListModel::kColumnCount; ++column)
            cells << model_.cellText(*job, column);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

bool JobInformationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Ahead of the list's own Copy, which takes the current cell alone.
    if (watched == &list() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedRowsText());
        // Returning true keeps the key press from reaching the list.
        return true;
    }
    return GridListWindow::eventFilter(watched, event);
}
