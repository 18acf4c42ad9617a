#pragma once

#include "ui/common/DocumentView.h"

class BaseStatusBar;
class GoEditorDoc;

// The Go status bar's pane of captured stones: what each side has taken on
// the line of play to the document's current node, refreshed whenever the
// current node or the tree changes.
class PrisonerPane : public DocumentView {
public:
    static constexpr int kPane = 5;

    // The document and the bar must outlive the pane.
    PrisonerPane(GoEditorDoc& document, BaseStatusBar& bar);

    void onUpdate(const UpdateHint& hint) override;
    void currentNodeChanged(BaseNode* node) override;

private:
    void show(BaseNode* node);

    GoEditorDoc& document_;
    BaseStatusBar& bar_;
};
