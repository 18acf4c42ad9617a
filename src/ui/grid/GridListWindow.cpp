/*
 * Sets up a read-only table view with full-row selection for a model that a subclass attaches,
 * then sizes its columns and shows or hides them. setUpColumns must follow setModel: it fixes the
 * widths once and loads the hidden set, and applyColumns then brings the view into line with
 * columnShown. The hidden set is loaded again on every show and saved on every close, and the
 * context menu toggles entries in it.
 */
#include "ui/grid/GridListWindow.h"

#include "ui/grid/HiddenColumns.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

GridListWindow::GridListWindow(
    const QString& title, const QString& section, std::vector<std::pair<QString, int>> menuItems)
    : layout_(new QVBoxLayout(this))
    , section_(section)
    , menuItems_(std::move(menuItems))
    , list_(new QTableView(this))
{
    setWindowTitle(title);
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setShowGrid(false);
    list_->verticalHeader()->hide();
    // Fixed row heights: the view never measures rows, so a list of any
    // length scrolls and updates at the cost of the rows on screen.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Four pixels above the font height leave room around a single text line, since word wrap is
    // off.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, &GridListWindow::openMenu);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->addWidget(list_, 1);
}

void GridListWindow::setUpColumns(const std::vector<int>& minimumCharacters)
{
    const QFontMetrics metrics = list_->fontMetrics();
    const int columns = list_->model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        const QString header = list_->model()->headerData(column, Qt::Horizontal).toString();
        // Columns beyond the given list get no minimum, so only their header text sets their
        // width.
        const int characters = column < static_cast<int>(minimumCharacters.size())
            ? minimumCharacters[static_cast<std::size_t>(column)]
            : 0;
        // The width is the wider of the header and that many '0' digits, plus 16 pixels of
        // padding; with 6 characters and a header narrower than "000000", the column is "000000"
        // wide plus 16.
        const int width = std::max(metrics.horizontalAdvance(header),
            metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))));
        list_->setColumnWidth(column, width + 16);
    }
    hidden_ = readHiddenColumns(section_);
    applyColumns();
}

void GridListWindow::applyColumns()
{
    const int columns = list_->model() ? list_->model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        const bool shown = columnShown(column);
        // setColumnHidden is called only where the view disagrees with columnShown.
        if (list_->isColumnHidden(column) == shown)
            list_->setColumnHidden(column, !shown);
    }
}

void GridListWindow::toggleColumn(int column)
{
    // erase returns 0 when the column was not hidden, and only then is it inserted, so one call
    // flips the state.
    if (!hidden_.erase(column))
        hidden_.insert(column);
    applyColumns();
}

void GridListWindow::openMenu(const QPoint& position)
{
    QMenu menu(this);
    for (const auto& [caption, column] : menuItems_) {
        QAction* action = menu.addAction(caption);
        action->setCheckable(true);
        action->setChecked(!hidden_.count(column));
        connect(action, &QAction::triggered, this, [this, column = column] { toggleColumn(column); });
    }
    // The signal gives the position in viewport coordinates, hence the mapping from the viewport;
    // exec blocks until the menu closes.
    menu.exec(list_->viewport()->mapToGlobal(position));
}

void GridListWindow::showEvent(QShowEvent* event)
{
    // Each show starts from the stored set, which the last close wrote.
    hidden_ = readHiddenColumns(section_);
    applyColumns();
    QWidget::showEvent(event);
}

void GridListWindow::closeEvent(QCloseEvent* event)
{
    writeHiddenColumns(section_, hidden_);
    QWidget::closeEvent(event);
}
