#pragma once

#include "document/CBaseEditorDoc.h"
#include "ui/common/CommandTarget.h"
#include "ui/common/DocumentView.h"
#include "ui/tree/GameTreeModel.h"

#include <QTreeView>

// The outline of the document's game tree: "Root", the moves of each
// variation and its forks as folders. The current node is selected and
// followed; selecting an item makes its node current. Items are made only
// for what is shown or opened, so records of millions of nodes open and
// scroll without an item per node.
//
// It plugs into the main frame as a DocumentView and a CommandTarget, like
// the board view and the tab pane. The document must outlive the view; one
// tree view per document.
class GoTreeView : public QTreeView, public DocumentView, public CommandTarget {
    Q_OBJECT
public:
    explicit GoTreeView(CBaseEditorDoc& document, QWidget* parent = nullptr);

    // The document's update notifications (UpdateHint.h).
    void onUpdate(const UpdateHint& hint) override;
    // Drops every item and shows the current node, selected.
    void initialFill();

    // kUpToUnexpandedBranch and kDownToUnexpandedBranch, always enabled.
    bool handlesCommand(int id) const override;
    CommandState commandState(int) const override { return {true, false}; }
    void runCommand(int id) override { executeCommand(id); }
    // Runs one of the two commands; false for any other number.
    bool executeCommand(int id);
    // From the selected item forward in outline order: selects the first
    // folded "Branch" item (its node becomes current).
    void selectNextFoldedBranch();
    // From the selected item backward: the nearest earlier folded "Branch"
    // item becomes current.
    void goToPreviousFoldedBranch();

    GameTreeModel& treeModel() const { return *model_; }

private:
    void showNode(const BaseNode* node, bool select);
    void currentItemChanged(const QModelIndex& current);
    bool isFoldedBranch(const QModelIndex& index) const;
    QModelIndex nextInOutline(const QModelIndex& index) const;
    // The last folded "Branch" item below index in reverse outline order
    // (the last child's descendants first), other than start.
    QModelIndex lastFoldedBelow(const QModelIndex& index, const QModelIndex& start) const;

    CBaseEditorDoc& document_;
    // Owned through Qt parenthood.
    GameTreeModel* model_;
    // Set while the view changes itself: selection changes then are not the user's.
    bool updating_ = false;
    // Between "a file is about to be opened" and the first view of the new tree.
    bool opening_ = false;
};
