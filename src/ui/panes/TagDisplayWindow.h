#pragma once

#include "document/CBaseEditorDoc.h"
#include "ui/common/CommandIds.h"
#include "ui/panes/BasePageWindow.h"

#include <QItemSelection>
#include <array>
#include <string>
#include <vector>

class FrameDialogs;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The "Tags" page: a table of the shown node's tags, one row per value with
// the columns "Tag" (the identifier on the first value's row), "Value" (the
// value as its tag interpreter shows it) and "Description"; an edit box for
// the selected row's value; and the buttons "+Tag", "-Tag", "+Value",
// "-Value". Editing the box and then selecting another row stores the edit
// as the earlier row's value. Every change goes through the document as a
// TagEdit. The document and the dialogs must outlive the page.
class TagDisplayWindow : public BasePageWindow, private NodeDeletionObserver {
    Q_OBJECT
public:
    TagDisplayWindow(CBaseEditorDoc& document, FrameDialogs& dialogs, QWidget* parent = nullptr);
    ~TagDisplayWindow() override;

    // Shows node's tags (nothing for null); the selection and the edit box
    // are cleared.
    void fillTags(BaseNode* node);
    // The tags of a node changed: shown again when they are the shown
    // node's and the change came from elsewhere (the tag window).
    void nodeEdited(const BaseNode* node);

    static bool handlesCommand(int id) { return id >= CommandId::kAddTag && id <= CommandId::kRemoveValue; }
    // The buttons' commands. "+Tag" takes the edit box text as the new
    // identifier; the others work on the selected row.
    void runCommand(int id);

    // The selected rows as "Tag\tValue\tDescription" lines joined by "\r\n";
    // what Ctrl+C in the list puts on the clipboard.
    QString selectedRowsText() const;

    QTreeWidget& list() const { return *list_; }
    QPlainTextEdit& editBox() const { return *edit_; }
    QPushButton& button(int id) const
    {
        return *buttons_.at(static_cast<std::size_t>(id - CommandId::kAddTag));
    }
    int selectedRow() const { return selectedRow_; }
    BaseNode* shownNode() const { return shownNode_; }
    int minimumColumnWidth(int column) const { return minimumWidths_.at(static_cast<std::size_t>(column)); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowsSelected(const QItemSelection& selected);
    void selectRow(int row);
    // Stores the edit box text as the value of row selectedRow_ when it differs.
    void storeEdit();
    // The identifier of a row's tag (the "Tag" entry at or above it; kept
    // per row, since an identifier may be empty).
    std::string rowTag(int row) const;
    void addTag();
    void removeSelectedTag();
    void addValue();
    void removeValue();
    void nodeDeleted(const BaseNode* node) override;

    CBaseEditorDoc& document_;
    FrameDialogs& dialogs_;
    QTreeWidget* list_;
    QPlainTextEdit* edit_;
    std::array<QPushButton*, 4> buttons_ {};
    std::array<int, 3> minimumWidths_ {};
    int selectedRow_ = -1;
    // Per row: the index of its value in its tag's value list.
    std::vector<int> rowValueIndex_;
    std::vector<std::string> rowTags_;
    BaseNode* shownNode_ = nullptr;
    bool filling_ = false;
    // One of the page's own edits is under way.
    bool editing_ = false;
};
