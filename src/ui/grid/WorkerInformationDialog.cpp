/*
 * Builds the worker window on the shared list window: the worker model with clickable headers that
 * sort, double-click to open or close a worker's job rows, and three button groups below. Expand
 * and shrink act on the model. Select and deselect send worker ids with a priority and core limit
 * to the operation interface when one is given. The filter compiles a logic expression over each
 * worker's variables and selects the matching rows.
 */
#include "ui/grid/WorkerInformationDialog.h"

#include "document/expression/LogicExpression.h"
#include "grid/OperationInterfaceExtension.h"
#include "grid/WorkerManager.h"
#include "ui/grid/WorkerListModel.h"
#include "ui/grid/WorkerVariables.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Pairs each caption with its model column for the list window; column 0 and the job columns 4 to
// 10 are left out.
std::vector<std::pair<QString, int>> workerMenuItems()
{
    const std::pair<const char*, int> items[] = {{"Selected", 1}, {"WID", 2}, {"Job", 3}, {"Core", 11},
        {"Organization", 12}, {"IP", 13}, {"CPU Speed", 14}, {"CPU Usage", 15}, {"RAM Size", 16},
        {"RAM Usage", 17}, {"INOPS", 18}, {"FLOPS", 19}, {"Broker IP", 20}, {"Broker Port", 21},
        {"Use VM", 22}, {"OS", 23}, {"Description", 24}};
    std::vector<std::pair<QString, int>> result;
    for (const auto& [caption, column] : items)
        result.emplace_back(QString::fromLatin1(caption), column);
    return result;
}

QPushButton* button(const char* caption, QWidget* parent)
{
    return new QPushButton(QString::fromLatin1(caption), parent);
}

} // namespace

WorkerInformationDialog::WorkerInformationDialog(const tarn::client::WorkerManager& workers,
    WorkerListModel& model, tarn::client::OperationInterfaceExtension* operations)
    : GridListWindow(
        QStringLiteral("Worker Information"), QStringLiteral("WorkerInformationDialog"), workerMenuItems())
    , workers_(workers)
    , model_(model)
    , operations_(operations)
    , priorityClass_(new QComboBox(this))
    , maxCores_(new QLineEdit(this))
    , filterText_(new QLineEdit(this))
    , summary_(new QLabel(this))
{
    list().setModel(&model_);
    // One value per model column, in column order.
    setUpColumns({3, 3, 6, 5, 10, 6, 14, 6, 3, 3, 12, 8, 12, 30, 9, 5, 9, 5, 8, 8, 14, 6, 3, 12, 20});
    list().horizontalHeader()->setSectionsClickable(true);
    connect(list().horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Clicking the sorted column again while it is ascending turns it descending; any other
        // click sorts ascending. For example, column 14 clicked twice gives ascending, then
        // descending.
        sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder;
        sortColumn_ = column;
        model_.sort(column, sortOrder_);
    });
    connect(&list(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Only worker rows toggle; a double-click on a job row does nothing.
        if (model_.isWorkerRow(index.row())) {
            const std::int32_t workerId = model_.workerIdAt(index.row());
            model_.setExpanded(workerId, !model_.isExpanded(workerId));
        }
    });
    // columnShown depends on whether any worker is expanded, so the columns are applied again on
    // each change.
    connect(&model_, &WorkerListModel::expansionChanged, this, [this] { applyColumns(); });

    auto* jobGroup = new QGroupBox(QStringLiteral("Job Display"), this);
    auto* jobLayout = new QHBoxLayout(jobGroup);
    QPushButton* expand = button("Expand Job", jobGroup);
    QPushButton* shrink = button("Shrink Job", jobGroup);
    jobLayout->addWidget(expand);
    jobLayout->addWidget(shrink);
    connect(expand, &QPushButton::clicked, this, &WorkerInformationDialog::expandJobs);
    connect(shrink, &QPushButton::clicked, this, &WorkerInformationDialog::shrinkJobs);

    auto* selectGroup = new QGroupBox(QStringLiteral("Worker Selection"), this);
    auto* selectLayout = new QHBoxLayout(selectGroup);
    priorityClass_->addItems(
        {QStringLiteral("Class A"), QStringLiteral("Class B"), QStringLiteral("Class C")});
    // Class C is the starting choice.
    priorityClass_->setCurrentIndex(2);
    // Accepts 0 to 1048576 cores; 0 is the starting value.
    maxCores_->setValidator(new QIntValidator(0, 1 << 20, maxCores_));
    maxCores_->setText(QStringLiteral("0"));
    QPushButton* select = button("Select Worker", selectGroup);
    QPushButton* deselect = button("DeSelect", selectGroup);
    selectLayout->addWidget(priorityClass_);
    selectLayout->addWidget(maxCores_);
    selectLayout->addWidget(select);
    selectLayout->addWidget(deselect);
    connect(select, &QPushButton::clicked, this, &WorkerInformationDialog::selectWorkers);
    connect(deselect, &QPushButton::clicked, this, &WorkerInformationDialog::deselectWorkers);

    auto* filterGroup = new QGroupBox(QStringLiteral("Woker Filter"), this);
    auto* filterLayout = new QHBoxLayout(filterGroup);
    QPushButton* filter = button("Filter", filterGroup);
    filterLayout->addWidget(filter);
    filterLayout->addWidget(filterText_, 1);
    connect(filter, &QPushButton::clicked, this, &WorkerInformationDialog::filterWorkers);
    connect(filterText_, &QLineEdit::returnPressed, this, &WorkerInformationDialog::filterWorkers);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(jobGroup);
    bottom->addWidget(selectGroup);
    bottom->addWidget(filterGroup, 1);
    auto* cores = new QHBoxLayout;
    cores->addStretch(1);
    cores->addWidget(new QLabel(QStringLiteral("Cores: "), this));
    cores->addWidget(summary_);
    summary_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout_->addLayout(bottom);
    layout_->addLayout(cores);
    resize(1000, 480);
}

void WorkerInformationDialog::showSummary(const QString& summary)
{
    summary_->setText(summary);
}

QString WorkerInformationDialog::summaryText() const
{
    return summary_->text();
}

bool WorkerInformationDialog::columnShown(int column) const
{
    // Hides the range from kFirstJobColumn to kLastJobColumn while anyExpanded is false; otherwise
    // the base window decides.
    if (column >= WorkerListModel::kFirstJobColumn && column <= WorkerListModel::kLastJobColumn
        && !model_.anyExpanded())
        return false;
    return GridListWindow::columnShown(column);
}

void WorkerInformationDialog::expandJobs()
{
    model_.setAllExpanded(true);
}

void WorkerInformationDialog::shrinkJobs()
{
    model_.setAllExpanded(false);
}

std::vector<std::int32_t> WorkerInformationDialog::selectedWorkerIds() const
{
    std::vector<std::int32_t> ids;
    // selectedRows returns only fully selected rows; job rows among them are skipped.
    for (const QModelIndex& index :
        const_cast<WorkerInformationDialog*>(this)->list().selectionModel()->selectedRows())
        if (model_.isWorkerRow(index.row()))
            ids.push_back(model_.workerIdAt(index.row()));
    // Sorting and then unique drops duplicates, so each worker appears once, in ascending order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void WorkerInformationDialog::selectWorkers()
{
    const QString priorityText = priorityClass_->currentText();
    // Class A sends priority 1, Class B sends 3, and anything else sends 5.
    const std::int32_t priority = priorityText == QStringLiteral("Class A") ? 1
        : priorityText == QStringLiteral("Class B")                         ? 3
                                                                            : 5;
    std::vector<std::int32_t> ids = selectedWorkerIds();
    // With nothing selected, Class A sends nothing, while Class B and Class C send the single id
    // 0.
    if (ids.empty()) {
        if (priority == 1)
            return;
        ids.push_back(0);
    }
    if (operations_)
        operations_->selectWorker(ids, priority, maxCores_->text().toInt());
}

void WorkerInformationDialog::deselectWorkers()
{
    // Sends the same request as Class C with no worker selected and a core count of 0.
    if (operations_)
        operations_->selectWorker(std::vector<std::int32_t> {0}, 5, 0);
}

void WorkerInformationDialog::filterWorkers()
{
    QItemSelectionModel& selection = *list().selectionModel();
    // The old selection is dropped before compiling, so it is lost even when the text fails to
    // compile.
    selection.clearSelection();
    LogicExpression expression;
    // The variable names come from a default-constructed worker; each real worker later supplies
    // values under those names.
    const VariableTable names = workerVariables({});
    if (!expression.compile(filterText_->text().toStdString(), names, CodePage::Utf8))
        return;
    QItemSelection matching;
    QModelIndex mark;
    for (const auto& worker : workers_.workers()) {
        if (!expression.evaluate(workerVariables(worker)))
            continue;
        const int row = model_.rowOf(worker.workerId);
        // Workers the model has no row for are skipped.
        if (row < 0)
            continue;
        const QModelIndex first = model_.index(row, 0);
        // Spans every column, so selectedRows counts the row as selected.
        matching.select(first, model_.index(row, WorkerListModel::kColumnCount - 1));
        if (!mark.isValid())
            mark = first;
    }
    // All matches go in one select call; Rows widens each range to full rows.
    selection.select(matching, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (mark.isValid())
        selection.setCurrentIndex(mark, QItemSelectionModel::NoUpdate);
}
