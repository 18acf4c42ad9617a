/*
 * Keeps the owned board in step with the document. The board's position is set before the base
 * class tells the views, so they draw the new node. stepBack asks for a repaint of the current
 * move's point, in shown coordinates, before navigation steps back.
 */
#include "document/BoardEditorDoc.h"

#include "document/DocumentNavigation.h"

BoardEditorDoc::BoardEditorDoc(
    BaseParser& parser, BaseSerializer& serializer, std::unique_ptr<TransformableBoard> board)
    : CBaseEditorDoc(parser, serializer)
    , board_(std::move(board))
{
}

void BoardEditorDoc::goToNode(BaseNode* node, bool refreshViews, bool treeChanged)
{
    // Without a view refresh the board stays as it was.
    if (refreshViews)
        board_->setPosition(node ? node : root());
    CBaseEditorDoc::goToNode(node, refreshViews, treeChanged);
}

void BoardEditorDoc::stepBack()
{
    DocumentNavigation& path = navigation();
    if (path.pathIndex() >= 0) {
        const MoveNode* move = path.movePath()[static_cast<std::size_t>(path.pathIndex())];
        if (move->hasStone) {
            const BoardPoint shown = board_->transformForward({move->x, move->y});
            notify(UpdateHint {kUpdatePoint, nullptr, shown.x, shown.y});
        }
    }
    path.goToPreviousPiece();
}
