/*
 * Keeps a transformable board at the current node's position before the base class moves to that
 * node.
 */
#include "game/BoardEditorDoc.h"

BoardEditorDoc::BoardEditorDoc(
    BaseParser& parser, BaseSerializer& serializer, std::unique_ptr<TransformableBoard> board)
    : CBaseEditorDoc(parser, serializer)
    , board_(std::move(board))
{
}

void BoardEditorDoc::goToNode(BaseNode* node, bool refreshViews, bool treeChanged)
{
    // A null node shows the root position; the board is set only when the views refresh.
    if (refreshViews)
        board_->setPosition(node ? node : root());
    CBaseEditorDoc::goToNode(node, refreshViews, treeChanged);
}
