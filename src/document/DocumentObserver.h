#pragma once

class BaseNode;

// Told about the life of the document's tree, for a part of the program that
// keeps references to its nodes from a layer above the document (the
// job-level run control). The document calls it on its own thread, after
// its own work for the same event unless said otherwise.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    // Before the tree is emptied (closing, New, Open, Reload): nothing may
    // refer to the tree's nodes once this returns.
    virtual void contentsDeleting() { }
    // A tree was read (opened true) or created, before the starting node is
    // chosen.
    virtual void treeLoaded(bool /*opened*/) { }
    // The current node changed (goToNode).
    virtual void currentNodeChanged(BaseNode* /*node*/, bool /*refreshViews*/) { }
};
