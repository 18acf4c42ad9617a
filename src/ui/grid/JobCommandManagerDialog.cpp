/*
 * Lists the jobs submitted from typed lines and owns one command-line window per job, keyed by job
 * id. submitLines parses each line, submits it through the job operations and adds a row and a
 * window. jobStateChanged and jobMessage then route broker updates to the window and row of that
 * id. Ids this manager did not submit are ignored throughout, because every update starts with a
 * lookup in commands_.
 */
#include "ui/grid/JobCommandManagerDialog.h"

#include "grid/JobManager.h"
#include "grid/JobOperationInterfaceExtension.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/grid/JobCommandLine.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column {
    kJobIdColumn,
    kProgramColumn,
    kVersionColumn,
    kPriorityColumn,
    kStatusColumn,
    kParameterColumn
};

// Job ids sort as numbers.
class NumberItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Texts that are not numbers compare as 0.
    bool operator<(const QTableWidgetItem& other) const override
    {
        return text().toLongLong() < other.text().toLongLong();
    }
};

} // namespace

JobCommandManagerDialog::JobCommandManagerDialog(
    tarn::client::JobOperationInterfaceExtension& operations, FrameDialogs& dialogs)
    : operations_(operations)
    , dialogs_(dialogs)
    , list_(new QTableWidget(0, 6, this))
{
    setWindowTitle(QStringLiteral("job command manager"));
    setAttribute(Qt::WA_QuitOnClose, false);
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("Job ID"), QStringLiteral("Program Name"), QStringLiteral("Version"),
            QStringLiteral("Priority"), QStringLiteral("status"), QStringLiteral("Parameter")});
    list_->setColumnWidth(kJobIdColumn, 50);
    for (int column = kProgramColumn; column <= kParameterColumn; ++column)
        list_->setColumnWidth(column, 100);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSortingEnabled(true);
    list_->sortByColumn(kJobIdColumn, Qt::AscendingOrder);
    // Rows move when the list is sorted, so the job is found through its id cell rather than its
    // row number.
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (QTableWidgetItem* item = list_->item(row, kJobIdColumn))
            openCommandLine(item->text().toInt());
    });
    auto* add = new QPushButton(QStringLiteral("ADD"), this);
    connect(add, &QPushButton::clicked, this, &JobCommandManagerDialog::addCommands);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(add, 0, Qt::AlignRight);
    resize(620, 300);
}

JobCommandManagerDialog::~JobCommandManagerDialog() = default;

void JobCommandManagerDialog::addCommands()
{
    // The dialog has only OK; closing it any other way rejects it and submits nothing.
    QDialog input(this);
    input.setWindowTitle(QStringLiteral("Input Command"));
    auto* edit = new QPlainTextEdit(&input);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &input);
    connect(buttons, &QDialogButtonBox::accepted, &input, &QDialog::accept);
    auto* layout = new QVBoxLayout(&input);
    layout->addWidget(edit, 1);
    layout->addWidget(buttons);
    input.resize(480, 240);
    if (input.exec() == QDialog::Accepted)
        submitLines(edit->toPlainText());
}

void JobCommandManagerDialog::submitLines(const QString& text)
{
    // CR and LF both split the text and empty parts are dropped, so blank lines and "\r\n" ends
    // add no job.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    // Walking from the last line to the first submits the bottom line first.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const auto parsed = parseJobCommandLine(line->toStdString());
        if (const auto* error = std::get_if<std::string>(&parsed)) {
            // Each bad line gets its own error box, and the lines after it are still submitted.
            dialogs_.ask(this, QStringLiteral("Error"), QString::fromStdString(*error), MessageButtons::Ok,
                MessageIcon::None);
            continue;
        }
        const auto& job = std::get<tarn::client::JobDescription>(parsed);
        const std::int32_t jobId = operations_.submitJob(job);
        // A negative id from submitJob skips the line, with no row and no window.
        if (jobId < 0)
            continue;
        JobCommandLineDialog::Actions actions;
        actions.sendInput
            = [this](std::int32_t id, const std::string& input) { operations_.sendJobinput(id, input); };
        // Abort marks the job kJobAbort here before any broker update arrives, and jobStateChanged
        // keeps that state afterwards.
        actions.abort = [this](std::int32_t id) {
            operations_.abortJob(id);
            setState(id, tarn::client::kJobAbort);
            if (JobCommandLineDialog* window = commandLine(id))
                window->close();
        };
        // A repeated id replaces the earlier window, destroying it.
        commands_[jobId]
            = std::make_unique<JobCommandLineDialog>(jobId, tarn::client::kJobWaiting, std::move(actions));
        // With sorting on, each setItem could move the new row, and the later setItem calls would
        // then fill the wrong row; turning sorting back on re-sorts once the row is complete.
        list_->setSortingEnabled(false);
        const int row = list_->rowCount();
        list_->insertRow(row);
        list_->setItem(row, kJobIdColumn, new NumberItem(QString::number(jobId)));
        list_->setItem(row, kProgramColumn, new QTableWidgetItem(QString::fromStdString(job.appName)));
        list_->setItem(row, kVersionColumn, new QTableWidgetItem(QString::fromStdString(job.appVersion)));
        list_->setItem(row, kPriorityColumn, new NumberItem(QString::number(job.priority)));
        list_->setItem(row, kStatusColumn,
            new QTableWidgetItem(QString::fromLatin1(jobCommandStateText(tarn::client::kJobWaiting))));
        list_->setItem(row, kParameterColumn, new QTableWidgetItem(QString::fromStdString(job.argument)));
        list_->setSortingEnabled(true);
    }
}

int JobCommandManagerDialog::rowOf(std::int32_t jobId) const
{
    // The user may have sorted by any column, so a linear scan over the id cells finds the row.
    for (int row = 0; row < list_->rowCount(); ++row)
        if (QTableWidgetItem* item = list_->item(row, kJobIdColumn); item && item->text().toInt() == jobId)
            return row;
    return -1;
}

void JobCommandManagerDialog::setState(std::int32_t jobId, std::int32_t state)
{
    JobCommandLineDialog* window = commandLine(jobId);
    // Only jobs that have a window here are updated.
    if (!window)
        return;
    window->setState(state);
    const int row = rowOf(jobId);
    if (row >= 0)
        list_->item(row, kStatusColumn)->setText(QString::fromLatin1(jobCommandStateText(state)));
}

void JobCommandManagerDialog::jobStateChanged(std::int32_t jobId, std::int32_t state)
{
    // A job aborted here stays aborted whatever the broker says later.
    JobCommandLineDialog* window = commandLine(jobId);
    if (window && window->state() != tarn::client::kJobAbort)
        setState(jobId, state);
}

void JobCommandManagerDialog::jobMessage(std::int32_t jobId, const std::string& message)
{
    if (JobCommandLineDialog* window = commandLine(jobId))
        window->appendMessage(message);
}

// Returns nullptr for an id not submitted from this manager; the windows are owned by commands_
// and live as long as it does.
JobCommandLineDialog* JobCommandManagerDialog::commandLine(std::int32_t jobId)
{
    auto found = commands_.find(jobId);
    return found == commands_.end() ? nullptr : found->second.get();
}

void JobCommandManagerDialog::openCommandLine(std::int32_t jobId)
{
    // Unknown ids do nothing.
    if (JobCommandLineDialog* window = commandLine(jobId)) {
        window->show();
        window->raise();
    }
}
