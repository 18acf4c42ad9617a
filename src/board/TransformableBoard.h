#pragma once

#include "board/BaseBoard.h"

#include <vector>

// A board of a given size with a view transformation: quarter turns, mirror
// images and shifts that map the points stored in the tree to the points
// shown, and back. The transformation is view state until
// applyTransformToTree() writes it into the tree.
class TransformableBoard : public BaseBoard {
public:
    TransformableBoard(int minX, int minY, int maxX, int maxY, int height, int width, BoardPoint fixedPoint);

    // Also clears offBoard() and stops at the first move that falls off the
    // board under the transformation, setting offBoard().
    void setPosition(BaseNode* node) override;

    virtual void resetTransform();
    virtual int getHeight() const { return height_; }
    virtual int getWidth() const { return width_; }
    virtual void setSize(int size);
    // True when a stone of move is shown off the board. A pass, a node
    // without a stone and the fixed point never fall off.
    virtual bool fallsOffBoard(const MoveNode& move) const;
    // Empties the state of every cell of the board proper (0..width-1,
    // 0..height-1); marks stay.
    virtual void clearStones();
    // Consumes points from the end of the list, skipping points whose cell
    // is not empty: the fixed point gets the pass marker, the others black
    // and white in turn, black first.
    virtual void placeStones(const std::vector<BoardPoint>& points);
    virtual void placeStone(int x, int y, bool white);

    BoardPoint transformForward(BoardPoint point) const;
    BoardPoint transformInverse(BoardPoint point) const;

    // The transformation and the operations the view commands run. Every
    // setter leaves the grid alone: the caller rebuilds it with setPosition.
    int rotation() const { return rotation_; }
    bool mirrorX() const { return mirrorX_; }
    bool mirrorY() const { return mirrorY_; }
    int shiftX() const { return shiftX_; }
    int shiftY() const { return shiftY_; }
    // Any part of the transformation differs from the identity.
    bool isTransformed() const;
    // Quarter turns; taken modulo 4.
    void setRotation(int quarterTurns);
    void rotateForward() { setRotation(rotation_ + 1); }
    void rotateBackward() { setRotation(rotation_ + 3); }
    void toggleMirrorX() { mirrorX_ = !mirrorX_; }
    void toggleMirrorY() { mirrorY_ = !mirrorY_; }
    void setShift(int x, int y);
    // Whether the orientation commands apply: there is a current node and it
    // is not the root.
    static bool canTransformView(const BaseNode* current);
    // Whether the tree may be rewritten: in edit mode with a transformation set.
    bool canApplyTransform(bool editMode) const { return editMode && isTransformed(); }

    // Writes the transformation into the tree below root and then resets it.
    // Moves get their transformed points; a move that is on the board but
    // would be shown off it is deleted with everything below it (and its
    // variation head when it was the first move of a variation). Moves that
    // are off the board to begin with, passes and nodes without a stone keep
    // their points. The setup points (AB, AW, AE), the marks (TR, CR, MA,
    // SQ, LB, SYM, BG) of every node are transformed too; those that would
    // be off the board are dropped. The caller rebuilds the grid afterwards, since
    // nodes the grid points to may be gone.
    void applyTransformToTree(BranchNode* root);

    BoardPoint fixedPoint() const { return fixedPoint_; }
    // The last setPosition met a move that falls off the board.
    bool offBoard() const { return offBoard_; }

protected:
    void setBoardSize(int height, int width);
    void setOffBoard(bool offBoard) { offBoard_ = offBoard; }

private:
    void transformPointLists(BaseNode* node, const char* id);
    void transformLabels(BaseNode* node);
    void transformMarkPoints(BaseNode* node, const char* id);

    int rotation_ = 0;
    bool mirrorX_ = false;
    bool mirrorY_ = false;
    int shiftX_ = 0;
    int shiftY_ = 0;
    int height_ = 0;
    int width_ = 0;
    BoardPoint fixedPoint_;
    bool offBoard_ = false;
};
