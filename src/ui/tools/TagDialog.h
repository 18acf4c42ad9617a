#pragma once

#include "record/GameTree.h"
#include "ui/common/DocumentView.h"

#include <QWidget>
#include <string>
#include <vector>

class CBaseEditorDoc;
class FrameDialogs;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The content of the "Tag Dialog" tool window: the shown node's tags as a
// column of rows, one per value, with the identifier on the first value's
// row. Beside the rows: "-Tag" (a bin) on a tag's first row, "-Value" (a
// crossed circle) on every row, "+Value" below each tag, and at the end a
// box for a new identifier with "+Tag". A click on a box makes it editable;
// Enter stores a value, or renames the tag from its identifier box.
//
// Every button and box carries the tag and value index it acts on, fixed
// when the rows were built. Every change goes through the document as a
// TagEdit, which marks the record modified and tells the views. It is a
// second editor of the tags the Tags page edits, and follows the current
// node. The document and the dialogs must outlive the window.
class TagDialog : public QWidget, public DocumentView, private NodeDeletionObserver {
    Q_OBJECT
public:
    struct Row {
        std::string id;
        // The value's index in the tag's values.
        int index = 0;
        QLineEdit* label = nullptr;
        QPlainTextEdit* value = nullptr;
        // Only on a tag's first row.
        QToolButton* removeTag = nullptr;
        QToolButton* removeValue = nullptr;
    };

    TagDialog(CBaseEditorDoc& document, FrameDialogs& dialogs, QWidget* parent = nullptr);
    ~TagDialog() override;

    // Rebuilds the rows for node (none for null). The old rows go once the
    // event being handled is done, so a button may rebuild its own row.
    void showTags(BaseNode* node);
    BaseNode* shownNode() const { return shownNode_; }

    // DocumentView
    void onUpdate(const UpdateHint& hint) override;
    void currentNodeChanged(BaseNode* node) override;

    // The rows in display order, the "+Value" button of a tag, the new
    // identifier's box and "+Tag"; valid until the next rebuild.
    const std::vector<Row>& rows() const { return rows_; }
    QPushButton* addValueButton(const std::string& id) const;
    QLineEdit& newTagBox() const { return *newTag_; }
    QPushButton& addTagButton() const { return *addTag_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addTag();
    void removeTag(const std::string& id);
    void addValue(const std::string& id);
    void removeValue(const std::string& id, int index);
    // Enter in a row's boxes.
    void storeValue(const Row& row);
    void renameTag(const Row& row);
    // True for one or more of the letters A to Z; otherwise tells the user.
    bool acceptIdentifier(const QString& typed);
    void nodeDeleted(const BaseNode* node) override;

    CBaseEditorDoc& document_;
    FrameDialogs& dialogs_;
    QScrollArea* scroll_;
    std::vector<Row> rows_;
    std::vector<std::pair<std::string, QPushButton*>> addValueButtons_;
    QLineEdit* newTag_ = nullptr;
    QPushButton* addTag_ = nullptr;
    BaseNode* shownNode_ = nullptr;
};
