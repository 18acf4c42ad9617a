#pragma once

#include "board/TransformableBoard.h"
#include "document/CBaseEditorDoc.h"

#include <memory>

// A document with a board that shows the position of its current node.
class BoardEditorDoc : public CBaseEditorDoc {
public:
    BoardEditorDoc(BaseParser& parser, BaseSerializer& serializer, std::unique_ptr<TransformableBoard> board);

    TransformableBoard& board() { return *board_; }
    const TransformableBoard& board() const { return *board_; }

    // Rebuilds the board for the new current node before the views draw it.
    void goToNode(BaseNode* node, bool refreshViews, bool treeChanged) override;

    // A step back from the board view: the point of the current move of the
    // move path is redrawn (as shown), then "move to previous piece".
    void stepBack();

protected:
    std::unique_ptr<TransformableBoard> board_;
};
