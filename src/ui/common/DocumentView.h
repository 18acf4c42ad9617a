#pragma once

#include "document/UpdateHint.h"

// A window that shows the document and follows its notifications (board
// view, tree view, side panes, tool windows). Registered with the main frame.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual void onUpdate(const UpdateHint& hint) = 0;
    virtual void currentNodeChanged(BaseNode* /*node*/) { }
};
