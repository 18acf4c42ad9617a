/*
 * Shows the job-level statistics of one move in two read-only tables. refresh picks the described
 * node (the current node, or its up node when the current node is a branch) and asks the source
 * callback for a NodeReport. It then either fills the label/value table and the children table, or
 * calls showNothing with a reason. shownNode_ is null exactly when the title holds a reason, which
 * is how note() tells the two apart. Updates are acted on only while the widget is visible, and
 * showEvent refreshes on each show, so a hidden window catches up when it is next opened.
 */
#include "ui/tools/NodeInformationDialog.h"

#include "document/BoardEditorDoc.h"
#include "ui/tree/TreeItemText.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Items are enabled and selectable but not editable, because ItemIsEditable is left out of the
// flags.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Shared setup for both tables: no editing, whole-row selection, no row-number column, and rows 20
// pixels high.
QTableWidget* table(const QString& name)
{
    auto* widget = new QTableWidget;
    widget->setObjectName(name);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->verticalHeader()->setVisible(false);
    widget->verticalHeader()->setDefaultSectionSize(20);
    return widget;
}

} // namespace

NodeInformationDialog::NodeInformationDialog(CBaseEditorDoc& document, Source source, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , source_(std::move(source))
    , title_(new QLabel)
    , statistics_(table(QStringLiteral("statistics")))
    , children_(table(QStringLiteral("children")))
{
    setObjectName(QStringLiteral("NodeInformationDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    title_->setWordWrap(true);
    layout->addWidget(title_);
    statistics_->setColumnCount(2);
    statistics_->horizontalHeader()->setVisible(false);
    statistics_->setColumnWidth(0, 120);
    statistics_->horizontalHeader()->setStretchLastSection(true);
    // Stretch factors 2 and 3 split spare height between the statistics and children tables in
    // about a 2:3 ratio.
    layout->addWidget(statistics_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Children")));
    layout->addWidget(children_, 3);
    // Starts empty; real content comes from refresh on show or on a change.
    showNothing(QStringLiteral("No node."));
}

BaseNode* NodeInformationDialog::describedNode() const
{
    BaseNode* node = document_.current();
    // For a branch node the statistics of its up node are described instead.
    if (node && node->isBranch())
        node = node->up;
    return node;
}

void NodeInformationDialog::showNothing(const QString& why)
{
    shownNode_ = nullptr;
    title_->setText(why);
    statistics_->setRowCount(0);
    children_->setRowCount(0);
    children_->setColumnCount(0);
}

QString NodeInformationDialog::note() const
{
    return shownNode_ ? QString() : title_->text();
}

void NodeInformationDialog::refresh()
{
    BaseNode* node = describedNode();
    // A null or non-move node gets the reason text without asking the source.
    if (!node || !node->isMove()) {
        showNothing(QStringLiteral("The current node is not a move."));
        return;
    }
    // An empty Source function gives nullopt, treated like a missing report.
    std::optional<job_level::JobLevelControl::NodeReport> report = source_ ? source_(node) : std::nullopt;
    // A report with no node rows counts as having no statistics, even if it has children.
    if (!report || report->node.empty()) {
        showNothing(QStringLiteral("No job-level statistics for this move (run JL-MCTS first)."));
        return;
    }
    shownNode_ = node;
    const auto* boardDocument = dynamic_cast<const BoardEditorDoc*>(&document_);
    // Move text falls back to a board size of 19 when the document is not a BoardEditorDoc.
    const int boardSize = boardDocument ? boardDocument->board().getHeight() : 19;
    title_->setText(treeItemText(node, document_.codePage(), boardSize));

    // Repainting is held off while rows are filled, so the table does not redraw per item.
    statistics_->setUpdatesEnabled(false);
    statistics_->setRowCount(static_cast<int>(report->node.size()));
    for (int row = 0; row < statistics_->rowCount(); ++row) {
        const auto& [label, value] = report->node[static_cast<std::size_t>(row)];
        statistics_->setItem(row, 0, cell(QString::fromStdString(label)));
        statistics_->setItem(row, 1, cell(QString::fromStdString(value)));
    }
    statistics_->setUpdatesEnabled(true);

    children_->setUpdatesEnabled(false);
    // Headers come from the first child's names only; later rows are filled by position, so their
    // values land under the first child's headers.
    QStringList columns {QStringLiteral("Move")};
    if (!report->children.empty())
        for (const auto& [column, value] : report->children.front())
            columns << QString::fromStdString(column);
    children_->setColumnCount(static_cast<int>(columns.size()));
    children_->setHorizontalHeaderLabels(columns);
    children_->setRowCount(static_cast<int>(report->children.size()));
    for (int row = 0; row < children_->rowCount(); ++row) {
        const auto index = static_cast<std::size_t>(row);
        // childNodes may be shorter than children; a row without a matching node shows "-" as its
        // move.
        const BaseNode* move = index < report->childNodes.size() ? report->childNodes[index] : nullptr;
        children_->setItem(
            row, 0, cell(move ? treeItemText(move, document_.codePage(), boardSize) : QStringLiteral("-")));
        int column = 1;
        for (const auto& [name, value] : report->children[index])
            children_->setItem(row, column++, cell(QString::fromStdString(value)));
    }
    children_->resizeColumnsToContents();
    children_->setUpdatesEnabled(true);
}

void NodeInformationDialog::onUpdate(const UpdateHint& hint)
{
    // Hidden windows skip the work; showEvent refreshes on the next show.
    if (!isVisible())
        return;
    // A run's new node below the shown move changes its statistics.
    if (hint.kind == kUpdateNodeAdded && hint.node != describedNode())
        return;
    refresh();
}

void NodeInformationDialog::currentNodeChanged(BaseNode*)
{
    if (isVisible())
        refresh();
}

void NodeInformationDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base handler, so changes made while hidden are shown.
    refresh();
}
