#pragma once

#include "record/Node.h"

#include <vector>

class CBaseEditorDoc;
class DocumentCommands;

// The document's line of play and the commands that move the current node
// through the tree. The move path runs from the first move below the root
// down to the deepest node visited on the current line; pathIndex is the
// current node's place on it (-1 when none), so that going back and then
// forward again follows the same line through every fork. Every command
// ends in the document's goToNode(target, true, true) and does nothing
// without a target; the can... tests are the commands' enable states.
class DocumentNavigation {
public:
    // document owns the navigation and outlives it.
    explicit DocumentNavigation(CBaseEditorDoc& document);

    const std::vector<MoveNode*>& movePath() const { return movePath_; }
    int pathIndex() const { return pathIndex_; }

    // Keeps the path for node, the new current node (called by goToNode).
    void updateMovePath(BaseNode* node);
    // Makes p the move after the current position of the move path.
    void appendToMovePath(MoveNode* p);
    // Makes node (a move below or beside the current position, e.g. a
    // clicked next-move hint) the entry of the move path after the current
    // position, then lets the path go on along the main line below it.
    void followPathThrough(MoveNode* node);
    // Empties the path (the tree was emptied).
    void clear();
    // Cuts the path before node, which is going away.
    void forget(const BaseNode* node);

    void goToFirstMove();
    void goToLastMove();
    void moveUp();
    void moveDown();
    void goToPreviousMoveLastPiece();
    void goToNextMoveLastPiece();
    void goToPreviousPiece();
    void goToNextPiece();
    void goToRightSibling();
    void goToLeftSibling();
    void goToLargestChild();
    void goToLargerSibling();
    void goToFewerSibling();
    bool canGoBack() const { return pathIndex_ >= 0; }
    bool canGoForward() const;
    bool canGoToRightSibling() const;
    bool canGoToLeftSibling() const;

    // Adds the navigation commands (document/CommandIds.h) to commands.
    void registerCommands(DocumentCommands& commands);

private:
    BaseNode* current() const;
    // Goes to target with the move path kept when target lies on it.
    void moveAlongPath(BaseNode* target);
    void goToSiblingBySize(bool larger);

    CBaseEditorDoc& document_;
    std::vector<MoveNode*> movePath_;
    int pathIndex_ = -1;
};
