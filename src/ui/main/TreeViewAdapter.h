#pragma once

#include "ui/main/CommandTarget.h"
#include "ui/main/DocumentView.h"
#include "ui/tree/GoTreeView.h"

// Passes the document's notifications and the tree view's own commands
// (32794, 32795) to the tree view.
class TreeViewAdapter : public DocumentView, public CommandTarget {
public:
    // The view must outlive the adapter.
    explicit TreeViewAdapter(GoTreeView& view)
        : view_(view)
    {
    }

    void onUpdate(const UpdateHint& hint) override { view_.onUpdate(hint); }

    bool handlesCommand(int id) const override { return GoTreeView::handlesCommand(id); }
    CommandState commandState(int) const override { return {true, false}; }
    void runCommand(int id) override { view_.executeCommand(id); }

private:
    GoTreeView& view_;
};
