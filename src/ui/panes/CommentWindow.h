#pragma once

#include "document/CBaseEditorDoc.h"
#include "ui/panes/BasePageWindow.h"
#include "ui/panes/CEditExtension.h"

// The "Comment" page: the comment of the node it shows, decoded from the
// record's code page. What the user types replaces that node's comment
// (encoded back into the code page) and marks the document modified; text
// the pane puts into the box is no edit. The document must outlive the page.
class CommentWindow : public BasePageWindow, private NodeDeletionObserver {
    Q_OBJECT
public:
    explicit CommentWindow(CBaseEditorDoc& document, QWidget* parent = nullptr);
    ~CommentWindow() override;

    // Shows node's comment (nothing for null); readOnly keeps the user from
    // changing it.
    void showComment(BaseNode* node, bool readOnly);
    // Gives the box the focus and selects the comment's bytes [start, end).
    void selectMatch(int start, int end);

    CEditExtension& box() const { return *box_; }
    BaseNode* shownNode() const { return shownNode_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void boxEdited();
    void nodeDeleted(const BaseNode* node) override;

    CBaseEditorDoc& document_;
    CEditExtension* box_;
    BaseNode* shownNode_ = nullptr;
    // The shown comment ends its lines with "\r\n"; edits keep that.
    bool crlf_ = false;
    bool filling_ = false;
    // The last edit had characters the code page cannot store (reported once).
    bool lossy_ = false;
};
