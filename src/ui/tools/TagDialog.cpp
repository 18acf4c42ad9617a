/*
 * Lets the user view and edit the tags of one node. showTags rebuilds the whole scroll content
 * from the node's tag table: one row per value, with the identifier on a tag's first row only.
 * Each value has a remove button, each tag has a "+Value" button, and a final entry box pairs with
 * "+Tag". Node edits are made inside a TagEdit scope, and every edit path ends by calling
 * showTags, so widgets and rows_ are discarded and rebuilt after any change. Label and value boxes
 * start read-only; the event filter makes them editable on a click and commits them with Enter
 * through renameTag or storeValue.
 */
#include "ui/tools/TagDialog.h"

#include "base/DebugConsole.h"
#include "document/CBaseEditorDoc.h"
#include "document/TagEdit.h"
#include "record/TagTable.h"
#include "ui/common/RecordTextCodec.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/panes/TagInterpreters.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Height of every row of widgets, and also the scroll step, so one step moves one row.
constexpr int kRowHeight = 20;
constexpr int kMargin = 10;

bool isIdentifier(const std::string& id)
{
    // For example "AB" passes, while "", "Ab" and "B1" fail.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

QPushButton* colouredButton(const QString& caption, const QColor& face)
{
    auto* button = new QPushButton(caption);
    button->setFixedHeight(kRowHeight);
    QPalette colours = button->palette();
    colours.setColor(QPalette::Button, face);
    button->setPalette(colours);
    // Without auto-fill the palette's Button colour would not paint the button's face.
    button->setAutoFillBackground(true);
    return button;
}

QToolButton* pictureButton(QStyle::StandardPixmap picture, const QString& tip)
{
    auto* button = new QToolButton;
    button->setIcon(button->style()->standardIcon(picture));
    button->setIconSize(QSize(15, 15));
    button->setFixedSize(25, kRowHeight);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

} // namespace

TagDialog::TagDialog(CBaseEditorDoc& document, FrameDialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , dialogs_(dialogs)
    , scroll_(new QScrollArea)
{
    setObjectName(QStringLiteral("TagDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidgetResizable(true);
    // A permanent scroll bar keeps the content width from changing as rows come and go.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->verticalScrollBar()->setSingleStep(kRowHeight);
    layout->addWidget(scroll_);
    // Paired with the removal in the destructor; nodeDeleted clears the view when the shown node
    // is deleted.
    addNodeDeletionObserver(this);
    // Starts with no node: no rows, and the new-tag controls disabled.
    showTags(nullptr);
}

TagDialog::~TagDialog()
{
    removeNodeDeletionObserver(this);
}

void TagDialog::showTags(BaseNode* node)
{
    shownNode_ = node;
    // rows_ and the button list point into the old content, so they are cleared before it goes.
    rows_.clear();
    addValueButtons_.clear();
    if (QWidget* old = scroll_->takeWidget())
        old->deleteLater();

    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Columns: 0 remove-tag button, 1 identifier, 2 value (takes the spare width), 3 remove-value
    // button.
    grid->setColumnMinimumWidth(0, 25);
    grid->setColumnMinimumWidth(1, 95);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(3, 25);
    int line = 0;

    if (node) {
        const CodePage codePage = document_.codePage();
        const TagTable table
            = hasCachedTags(node) ? bindTags(node) : TagTable::parse(node->tagText, tagCodePage());
        for (const TagTable::Entry& entry : table.entries()) {
            const BaseTagInterpreter& interpreter = tagInterpreterFor(entry.id);
            for (std::size_t m = 0; m < entry.values.size(); ++m) {
                Row row;
                row.id = entry.id;
                row.index = static_cast<int>(m);
                // Only a tag's first value row shows the identifier. Later rows get an empty label
                // spanning columns 0 and 1, since they have no remove-tag button.
                row.label = new QLineEdit(m == 0 ? QString::fromStdString(entry.id) : QString());
                row.label->setObjectName(QStringLiteral("tagLabel"));
                row.label->setReadOnly(true);
                row.label->setAlignment(Qt::AlignRight);
                row.label->setFixedHeight(kRowHeight);
                QString display = RecordTextCodec::decode(interpreter.toDisplay(entry.values[m]), codePage);
                // CRLF becomes LF, so counting newlines gives the line count. The height is
                // kRowHeight per line; two newlines mean 3 lines and 60 pixels.
                display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                row.value = new QPlainTextEdit(display);
                row.value->setObjectName(QStringLiteral("tagValue"));
                row.value->setReadOnly(true);
                row.value->setLineWrapMode(QPlainTextEdit::NoWrap);
                row.value->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                row.value->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                row.value->document()->setDocumentMargin(1);
                row.value->setFixedHeight(
                    kRowHeight * static_cast<int>(display.count(QLatin1Char('\n')) + 1));
                row.removeValue = pictureButton(QStyle::SP_DialogCancelButton, QStringLiteral("-Value"));
                // id and index are captured by value because rows_ is rebuilt by the time a later
                // click arrives.
                const std::string id = entry.id;
                const int index = row.index;
                connect(row.removeValue, &QToolButton::clicked, this,
                    [this, id, index] { removeValue(id, index); });
                if (m == 0) {
                    row.removeTag = pictureButton(QStyle::SP_TrashIcon, QStringLiteral("-Tag"));
                    connect(row.removeTag, &QToolButton::clicked, this, [this, id] { removeTag(id); });
                    grid->addWidget(row.removeTag, line, 0, Qt::AlignTop);
                    grid->addWidget(row.label, line, 1, Qt::AlignTop);
                } else {
                    grid->addWidget(row.label, line, 0, 1, 2, Qt::AlignTop);
                }
                grid->addWidget(row.value, line, 2);
                grid->addWidget(row.removeValue, line, 3, Qt::AlignTop);
                row.label->installEventFilter(this);
                row.value->installEventFilter(this);
                // Mouse presses on a QPlainTextEdit arrive at its viewport, so the viewport filter
                // catches clicks while the box itself gets key presses.
                row.value->viewport()->installEventFilter(this);
                rows_.push_back(row);
                ++line;
            }
            QPushButton* addValue = colouredButton(QStringLiteral("+Value"), QColor(154, 154, 154));
            addValue->setObjectName(QStringLiteral("addValue"));
            const std::string id = entry.id;
            connect(addValue, &QPushButton::clicked, this, [this, id] { this->addValue(id); });
            grid->addWidget(addValue, line++, 2, 1, 2);
            // Lets addValueButton find a tag's button by identifier.
            addValueButtons_.emplace_back(id, addValue);
        }
    }

    newTag_ = new QLineEdit;
    newTag_->setObjectName(QStringLiteral("newTag"));
    newTag_->setPlaceholderText(QStringLiteral("TAG"));
    newTag_->setFixedHeight(kRowHeight);
    newTag_->setEnabled(node != nullptr);
    connect(newTag_, &QLineEdit::returnPressed, this, [this] { addTag(); });
    grid->addWidget(newTag_, line, 0, 1, 2);
    addTag_ = colouredButton(QStringLiteral("+Tag"), QColor(74, 165, 255));
    addTag_->setObjectName(QStringLiteral("addTag"));
    addTag_->setEnabled(node != nullptr);
    connect(addTag_, &QPushButton::clicked, this, [this] { addTag(); });
    grid->addWidget(addTag_, line++, 2, 1, 2);
    // Stretch below the last row keeps the rows packed at the top.
    grid->setRowStretch(line, 1);
    scroll_->setWidget(content);
}

QPushButton* TagDialog::addValueButton(const std::string& id) const
{
    // Linear search; null when the tag has no button, for instance when no node is shown.
    for (const auto& [tag, button] : addValueButtons_)
        if (tag == id)
            return button;
    return nullptr;
}

bool TagDialog::acceptIdentifier(const QString& typed)
{
    if (isIdentifier(typed.toStdString()))
        return true;
    // Kept out of the node's tags: written to the record, such an
    // identifier would make the file unreadable from that point on.
    dialogs_.ask(this, QStringLiteral("Tags"),
        QStringLiteral("\"%1\" is not a tag identifier. An identifier is one or more of the upper-case "
                       "letters A to Z.")
            .arg(typed),
        MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

void TagDialog::addTag()
{
    if (!shownNode_)
        return;
    const QString typed = newTag_->text().trimmed();
    if (!acceptIdentifier(typed))
        return;
    {
        TagEdit edit(document_, shownNode_);
        // A new tag starts with one empty value to fill in.
        addTagValue(shownNode_, typed.toStdString(), std::string());
    }
    showTags(shownNode_);
}

void TagDialog::removeTag(const std::string& id)
{
    if (!shownNode_)
        return;
    {
        TagEdit edit(document_, shownNode_);
        ::removeTag(shownNode_, id);
    }
    showTags(shownNode_);
}

void TagDialog::addValue(const std::string& id)
{
    if (!shownNode_)
        return;
    {
        TagEdit edit(document_, shownNode_);
        // Null when the tag does not exist, and then nothing changes.
        if (std::vector<std::string>* values = tagValues(shownNode_, id)) {
            // One empty value waits to be filled in; a second is not added.
            if (!values->empty() && values->back().empty())
                values->pop_back();
            values->emplace_back();
        }
    }
    showTags(shownNode_);
}

void TagDialog::removeValue(const std::string& id, int index)
{
    if (!shownNode_)
        return;
    {
        TagEdit edit(document_, shownNode_);
        std::vector<std::string>* values = tagValues(shownNode_, id);
        // With two or more values, only the indexed one is erased. A single value, or an index out
        // of range, removes the whole tag; for example, removing index 0 of {"a"} deletes the tag.
        if (values && values->size() >= 2 && index >= 0 && static_cast<std::size_t>(index) < values->size())
            values->erase(values->begin() + index);
        else if (values)
            ::removeTag(shownNode_, id);
    }
    showTags(shownNode_);
}

void TagDialog::storeValue(const Row& row)
{
    const QString text = RecordTextCodec::boxText(*row.value);
    bool lossless = true;
    // lossless turns false when the code page cannot store some characters; the value is still
    // stored, with a note in the debug console.
    const std::string display = RecordTextCodec::encode(text, document_.codePage(), &lossless);
    std::string value;
    // A value shown as a picture (a bit board) is not edited through its picture.
    if (tagInterpreterFor(row.id).fromDisplay(display, value)) {
        TagEdit edit(document_, shownNode_);
        std::vector<std::string>* values = tagValues(shownNode_, row.id);
        if (values && static_cast<std::size_t>(row.index) < values->size()) {
            if (!lossless)
                debugConsole() << "The value of " << row.id << " holds characters that "
                               << charsetName(document_.codePage())
                               << " cannot store; they are saved as \"?\"."
                               << "\r\n";
            (*values)[static_cast<std::size_t>(row.index)] = value;
        }
    }
    // The rebuild runs even when nothing was stored, restoring the read-only box and the stored
    // text.
    showTags(shownNode_);
}

void TagDialog::renameTag(const Row& row)
{
    const QString typed = row.label->text().trimmed();
    const std::string name = typed.toStdString();
    // Only the first row's label can rename a tag; an unchanged name just rebuilds to make the box
    // read-only again.
    if (row.index != 0 || name == row.id) {
        showTags(shownNode_);
        return;
    }
    if (!acceptIdentifier(typed)) {
        showTags(shownNode_);
        return;
    }
    {
        TagEdit edit(document_, shownNode_);
        std::vector<std::string>* old = tagValues(shownNode_, row.id);
        // Renaming onto an existing tag keeps its values first, without trailing empty ones, and
        // then appends the moved values. For example, renaming A {"y"} to B {"x", ""} gives B
        // {"x", "y"}.
        std::vector<std::string> moved = old ? *old : std::vector<std::string> {};
        std::vector<std::string> merged;
        if (std::vector<std::string>* existing = tagValues(shownNode_, name)) {
            merged = *existing;
            while (!merged.empty() && merged.back().empty())
                merged.pop_back();
        }
        merged.insert(merged.end(), moved.begin(), moved.end());
        ::removeTag(shownNode_, row.id);
        ::removeTag(shownNode_, name);
        for (std::string& value : merged)
            addTagValue(shownNode_, name, std::move(value));
    }
    showTags(shownNode_);
}

bool TagDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Objects that belong to no row go to the base filter.
    auto row = std::find_if(rows_.begin(), rows_.end(), [watched](const Row& candidate) {
        return candidate.label == watched || candidate.value == watched
            || candidate.value->viewport() == watched;
    });
    if (row == rows_.end())
        return QWidget::eventFilter(watched, event);
    const bool isLabel = row->label == watched;
    // Clicks act only while a node is shown; returning false lets the box also receive the click.
    if (event->type() == QEvent::MouseButtonPress && shownNode_) {
        // A click makes the box editable, as a value to store with Enter.
        if (isLabel && row->index == 0) {
            row->label->setReadOnly(false);
            row->label->setFocus();
            row->label->selectAll();
        } else if (!isLabel) {
            row->value->setReadOnly(false);
            row->value->setFocus();
            row->value->selectAll();
        }
        scroll_->ensureWidgetVisible(isLabel ? static_cast<QWidget*>(row->label) : row->value);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift+Enter passes through, so the value box gets a newline; a plain Enter commits.
        if (!enter || (key->modifiers() & Qt::ShiftModifier))
            return false;
        // Copied because renameTag and storeValue call showTags, which clears rows_ and
        // invalidates the iterator.
        const Row target = *row;
        if (isLabel ? target.label->isReadOnly() : target.value->isReadOnly())
            return true;
        if (isLabel)
            renameTag(target);
        else
            storeValue(target);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A matching hint reloads the document's current node, not necessarily shownNode_. Edits to other
// nodes leave the view as it is.
void TagDialog::onUpdate(const UpdateHint& hint)
{
    // The Tags page, a search or an edit changed the shown node or the tree.
    if ((hint.kind == kUpdateNodeEdited && hint.node == shownNode_) || hint.kind == kUpdateTreeChanged
        || hint.kind == kUpdateAll || hint.kind == kUpdateDocumentOpened)
        showTags(document_.current());
}

void TagDialog::currentNodeChanged(BaseNode* node)
{
    showTags(node);
}

void TagDialog::nodeDeleted(const BaseNode* node)
{
    // Deleting any other node leaves the view as it is.
    if (node == shownNode_)
        showTags(nullptr);
}
