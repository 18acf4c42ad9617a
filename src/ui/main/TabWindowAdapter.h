#pragma once

#include "ui/main/CommandTarget.h"
#include "ui/main/DocumentView.h"
#include "ui/panes/BaseTabWindow.h"

// Passes the document's notifications and the tab window's own commands
// (comment font, Tags and QuickIO pages) to the tab window.
class TabWindowAdapter : public DocumentView, public CommandTarget {
public:
    // The window must outlive the adapter.
    explicit TabWindowAdapter(BaseTabWindow& window)
        : window_(window)
    {
    }

    void onUpdate(const UpdateHint& hint) override { window_.onUpdate(hint); }

    bool handlesCommand(int id) const override { return BaseTabWindow::handlesCommand(id); }
    CommandState commandState(int id) const override { return window_.commandState(id); }
    void runCommand(int id) override { window_.runCommand(id); }

private:
    BaseTabWindow& window_;
};
