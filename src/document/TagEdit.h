#pragma once

#include <string>

class BaseNode;
class CBaseEditorDoc;

// A change to one node's tags through the document, scoped like a
// transaction: the tag operations of TagTable.h on the node between the
// start and the end of the edit. When the edit ends, the node's tags are
// committed and, if its tag text changed, the document is marked modified
// and the views are told (kUpdateNodeEdited) once.
//
//     {
//         TagEdit edit(document, node);
//         addTagValue(node, "KM", "6.5");
//     }
class TagEdit {
public:
    // Both must outlive the edit; the node must not be deleted during it.
    TagEdit(CBaseEditorDoc& document, BaseNode* node);
    ~TagEdit();
    TagEdit(const TagEdit&) = delete;
    TagEdit& operator=(const TagEdit&) = delete;

private:
    CBaseEditorDoc& document_;
    BaseNode* node_;
    // The tag text as the edit found it, earlier edits committed.
    std::string before_;
};
