/*
 * Lists a node's tags as rows, one per value, and edits them through an edit box and four buttons.
 * fillTags rebuilds the rows together with two parallel vectors, rowTags_ and rowValueIndex_,
 * which map each row to its tag identifier and value position; every later edit finds its value
 * through them. Selecting a row first stores the box into the row selected before, then loads the
 * new row's value. Changes are made inside a TagEdit on the document while editing_ is set, so
 * nodeEdited does not rebuild the list mid-edit; the buttons rebuild it afterwards, while
 * storeEdit updates just its row.
 */
#include "ui/panes/TagDisplayWindow.h"

#include "base/DebugConsole.h"
#include "document/TagEdit.h"
#include "record/TagTable.h"
#include "ui/common/RecordTextCodec.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/panes/TagInterpreters.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <algorithm>
#include <set>

namespace {

// True only for one or more letters A to Z: "AB" passes, while "Ab", "A1" and the empty string do
// not.
bool isIdentifier(std::string_view id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Buttons 60 pixels wide with 10-pixel gaps, left edges at 10, 80, 150 and 220.
constexpr int kButtonLeft[] = {10, 80, 150, 220};
constexpr int kButtonWidth = 60;

} // namespace

TagDisplayWindow::TagDisplayWindow(CBaseEditorDoc& document, FrameDialogs& dialogs, QWidget* parent)
    : BasePageWindow(parent)
    , document_(document)
    , dialogs_(dialogs)
    , list_(new QTreeWidget(this))
    , edit_(new QPlainTextEdit(this))
{
    list_->setGeometry(10, 10, 290, 130);
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Value"), QStringLiteral("Description")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    // Rows are never edited in place; values change only through the edit box.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection stays visible while the edit box has the focus.
    QPalette colours = list_->palette();
    colours.setColor(
        QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
        colours.color(QPalette::Active, QPalette::HighlightedText));
    list_->setPalette(colours);
    // The header's hints are kept as lower bounds, so fillTags never narrows a column below its
    // caption.
    for (int column = 0; column < 3; ++column)
        minimumWidths_[static_cast<std::size_t>(column)] = list_->header()->sectionSizeHint(column);
    // The filter sees the list's key events, for Ctrl+C.
    list_->installEventFilter(this);
    // Only the newly selected rows are passed on.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection&) { rowsSelected(selected); });

    edit_->setGeometry(10, 140, 290, 140);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);

    const char* captions[] = {"+Tag", "-Tag", "+Value", "-Value"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), this);
        button->setGeometry(kButtonLeft[i], 250, kButtonWidth, 30);
        // Button i runs kAddTag + i, so the four commands rely on consecutive ids in caption
        // order, as handlesCommand and button() also do.
        const int id = CommandId::kAddTag + i;
        connect(button, &QPushButton::clicked, this, [this, id] { runCommand(id); });
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    // Registered for the page's lifetime and removed in the destructor, so nodeDeleted never
    // reaches a destroyed page.
    addNodeDeletionObserver(this);
}

TagDisplayWindow::~TagDisplayWindow()
{
    removeNodeDeletionObserver(this);
}

void TagDisplayWindow::resizeEvent(QResizeEvent* event)
{
    BasePageWindow::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    const int w = cx - 20;
    // The list takes about three fifths of the height. Example: height 300 gives a 138, the list
    // at y 10 with height 138, the edit box at y 158 with height 107, and the buttons at y 270.
    const int a = (3 * cy - 60) / 5 - 30;
    list_->setGeometry(10, 10, w, a);
    edit_->setGeometry(10, a + 20, w, cy - a - 55);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(kButtonLeft[i], cy - 30, kButtonWidth, 30);
}

// --- showing ---

void TagDisplayWindow::fillTags(BaseNode* node)
{
    // filling_ makes rowsSelected ignore the selection changes that clearing and refilling cause;
    // the rollback restores it on return.
    QScopedValueRollback guard(filling_, true);
    list_->setUpdatesEnabled(false);
    // Reset before clearing, so storeEdit cannot write the old box text into a row of the new
    // list.
    selectedRow_ = -1;
    edit_->clear();
    list_->clear();
    rowValueIndex_.clear();
    rowTags_.clear();
    shownNode_ = node;
    if (node) {
        const CodePage codePage = document_.codePage();
        // A table parsed here, unless the cache holds one (it may carry
        // changes not yet in the tag text): showing a node does not grow the
        // process-wide cache by a table per node visited.
        const TagTable table
            = hasCachedTags(node) ? bindTags(node) : TagTable::parse(node->tagText, tagCodePage());
        QList<QTreeWidgetItem*> rows;
        for (const TagTable::Entry& entry : table.entries()) {
            const BaseTagInterpreter& interpreter = tagInterpreterFor(entry.id);
            const QString description = QString::fromStdString(interpreter.describe(entry.id));
            // Each value gets its own row, and rowValueIndex_ and rowTags_ grow with every row so
            // they stay indexed like the list; a tag with values x and y gives rows (id, x) at
            // index 0 and ("", y) at index 1.
            for (std::size_t m = 0; m < entry.values.size(); ++m) {
                QString display = RecordTextCodec::decode(interpreter.toDisplay(entry.values[m]), codePage);
                // CR LF pairs become single line feeds for display.
                display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                const QString tag = m == 0 ? QString::fromStdString(entry.id) : QString();
                rows.push_back(new QTreeWidgetItem(QStringList {tag, display, description}));
                rowValueIndex_.push_back(static_cast<int>(m));
                rowTags_.push_back(entry.id);
            }
        }
        list_->addTopLevelItems(rows);
    }
    for (int column = 0; column < 3; ++column) {
        list_->resizeColumnToContents(column);
        // Each column fits its content but never drops below its header width.
        list_->setColumnWidth(column, std::max(list_->columnWidth(column), minimumColumnWidth(column)));
    }
    list_->setUpdatesEnabled(true);
}

void TagDisplayWindow::nodeEdited(const BaseNode* node)
{
    // Changes the page makes itself are skipped while editing_ is set, so the selection and the
    // box are not reset under them.
    if (node && node == shownNode_ && !editing_)
        fillTags(shownNode_);
}

std::string TagDisplayWindow::rowTag(int row) const
{
    // A row outside the table throws std::out_of_range through at().
    return rowTags_.at(static_cast<std::size_t>(row));
}

// --- selecting and editing a value ---

void TagDisplayWindow::rowsSelected(const QItemSelection& selected)
{
    if (filling_)
        return;
    // A selection reports one index per column; the set yields each row once in ascending order,
    // so with several new rows the highest ends up as selectedRow_.
    std::set<int> rows;
    for (const QModelIndex& index : selected.indexes())
        rows.insert(index.row());
    for (int row : rows)
        selectRow(row);
}

void TagDisplayWindow::selectRow(int row)
{
    // The pending edit belongs to the row selected before, so it is stored before the box is
    // overwritten.
    storeEdit();
    edit_->setPlainText(list_->topLevelItem(row)->text(1));
    selectedRow_ = row;
}

void TagDisplayWindow::storeEdit()
{
    // Nothing is stored without a shown node and a selected row still within the list.
    if (selectedRow_ < 0 || !shownNode_ || selectedRow_ >= list_->topLevelItemCount())
        return;
    QTreeWidgetItem* item = list_->topLevelItem(selectedRow_);
    const QString text = RecordTextCodec::boxText(*edit_);
    // An unchanged box leaves the node untouched.
    if (text == item->text(1))
        return;
    const std::string id = rowTag(selectedRow_);
    bool lossless = true;
    // Characters the code page cannot hold clear lossless; the value is still stored, with only a
    // debug note below.
    const std::string display = RecordTextCodec::encode(text, document_.codePage(), &lossless);
    std::string value;
    // A value shown as a picture (a bit board) is not edited through its picture.
    if (!tagInterpreterFor(id).fromDisplay(display, value))
        return;
    // editing_ keeps nodeEdited from rebuilding the list while this TagEdit changes the node.
    QScopedValueRollback guard(editing_, true);
    TagEdit edit(document_, shownNode_);
    std::vector<std::string>* values = tagValues(shownNode_, id);
    // The row's position within its tag's values picks the entry to replace.
    const auto index = static_cast<std::size_t>(rowValueIndex_[static_cast<std::size_t>(selectedRow_)]);
    if (!values || index >= values->size())
        return;
    if (!lossless)
        debugConsole() << "The value of " << id << " holds characters that "
                       << charsetName(document_.codePage()) << " cannot store; they are saved as \"?\"."
                       << "\r\n";
    (*values)[index] = value;
    // Only this row's text changes; the list is not rebuilt, so the selection stays.
    item->setText(1, text);
}

// --- buttons ---

void TagDisplayWindow::runCommand(int id)
{
    // Every command needs a shown node.
    if (!shownNode_)
        return;
    // Set for the whole command; each command rebuilds the list itself once it has changed the
    // node.
    QScopedValueRollback guard(editing_, true);
    switch (id) {
    case CommandId::kAddTag:
        addTag();
        break;
    case CommandId::kRemoveTag:
        removeSelectedTag();
        break;
    case CommandId::kAddValue:
        addValue();
        break;
    case CommandId::kRemoveValue:
        removeValue();
        break;
    default:
        break;
    }
}

void TagDisplayWindow::addTag()
{
    // The trimmed box text is the new identifier; its tag gets one empty value.
    const QString typed = RecordTextCodec::boxText(*edit_).trimmed();
    const std::string id = typed.toStdString();
    if (!isIdentifier(id)) {
        // Kept out of the node's tags: written to the record, such an
        // identifier would make the file unreadable from that point on.
        dialogs_.ask(this, QStringLiteral("Tags"),
            QStringLiteral("\"%1\" is not a tag identifier. An identifier is one or more of the upper-case "
                           "letters A to Z.")
                .arg(typed),
            MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    {
        // The TagEdit ends with this block, before the list is rebuilt from the node.
        TagEdit edit(document_, shownNode_);
        addTagValue(shownNode_, id, std::string());
    }
    fillTags(shownNode_);
}

void TagDisplayWindow::removeSelectedTag()
{
    // The selected row's tag goes with all its values, whichever of its rows is selected.
    if (selectedRow_ < 0)
        return;
    {
        TagEdit edit(document_, shownNode_);
        removeTag(shownNode_, rowTag(selectedRow_));
    }
    fillTags(shownNode_);
}

void TagDisplayWindow::addValue()
{
    if (selectedRow_ < 0)
        return;
    {
        TagEdit edit(document_, shownNode_);
        std::vector<std::string>* values = tagValues(shownNode_, rowTag(selectedRow_));
        if (!values)
            return;
        // The encoded box text becomes a new last value of the selected row's tag.
        values->push_back(RecordTextCodec::encode(RecordTextCodec::boxText(*edit_), document_.codePage()));
    }
    fillTags(shownNode_);
}

void TagDisplayWindow::removeValue()
{
    if (selectedRow_ < 0)
        return;
    {
        TagEdit edit(document_, shownNode_);
        const std::string id = rowTag(selectedRow_);
        std::vector<std::string>* values = tagValues(shownNode_, id);
        const auto index = static_cast<std::size_t>(rowValueIndex_[static_cast<std::size_t>(selectedRow_)]);
        if (!values || index >= values->size())
            return;
        // Removing a tag's only value removes the tag, so no tag is left without values; otherwise
        // the row's value is erased: values a, b, c with b selected (index 1) leave a, c.
        if (values->size() == 1)
            removeTag(shownNode_, id);
        else
            values->erase(values->begin() + static_cast<std::ptrdiff_t>(index));
    }
    fillTags(shownNode_);
}

// --- copying rows ---

QString TagDisplayWindow::selectedRowsText() const
{
    QStringList lines;
    // Rows come in list order, not selection order; with nothing selected the result is empty.
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list_->topLevelItem(row);
        if (item->isSelected())
            lines << item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\t') + item->text(2);
    }
    return lines.join(QStringLiteral("\r\n"));
}

bool TagDisplayWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                const QString text = selectedRowsText();
                // An empty selection leaves the clipboard as it was.
                if (!text.isEmpty())
                    QApplication::clipboard()->setText(text);
            }
            return true;
        }
    }
    return BasePageWindow::eventFilter(watched, event);
}

void TagDisplayWindow::nodeDeleted(const BaseNode* node)
{
    // Showing nothing drops the pointer to the deleted node.
    if (node == shownNode_)
        fillTags(nullptr);
}
