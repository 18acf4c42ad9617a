#pragma once

#include "record/Node.h"

// What changed, told by the document to its views.
enum UpdateKind : int {
    kUpdateAll = 0, // the current node changed, or redraw everything
    kUpdatePoint = 1, // one board point (first, second = x, y as shown)
    kUpdateSubtreeChanging = 2, // node: a subtree below it is about to change
    kUpdateNodeAdded = 3, // node: a node was added below it
    kUpdateSubtreeReplaced = 4, // node: the node now in the place of a removed subtree
    kUpdateNodeEdited = 5, // node: its comment or tags changed
    kUpdateKeywordMatch = 8, // first, second = match start and end in the current comment
    kUpdateTreeChanged = 9, // the tree structure changed
    kUpdateFileOpening = 10, // a file is about to be opened
    kUpdateDocumentOpened = 11, // a document was opened or created
};

struct UpdateHint {
    int kind = kUpdateAll;
    const BaseNode* node = nullptr;
    int first = 0;
    int second = 0;
};
