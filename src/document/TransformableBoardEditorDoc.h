#pragma once

#include "document/BoardEditorDoc.h"

// A board document whose view can be rotated and mirrored, and whose
// transformation can be written into the tree.
class TransformableBoardEditorDoc : public BoardEditorDoc {
public:
    TransformableBoardEditorDoc(
        BaseParser& parser, BaseSerializer& serializer, std::unique_ptr<TransformableBoard> board);

    // Writes the view transformation into the tree below node's root, then
    // resets it. Nothing happens outside edit mode; refused (with a message)
    // while job-level jobs run in the tree.
    void applyTransformToTree(BaseNode* node);

private:
    void registerTransformCommands();
    // Redraws after the view transformation changed.
    void transformChanged();
};
