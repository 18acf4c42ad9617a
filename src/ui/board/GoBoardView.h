#pragma once

#include "board/StandardMarks.h"
#include "document/GoEditorDoc.h"
#include "ui/board/MoveNumbering.h"
#include "ui/board/SquareBoardView.h"

#include <optional>

// The Go board view, the left pane of the main window: stones (pictures or
// plain circles), move numbers fitted to the stone, a mark on the last move
// where it shows no number, next-move hints, the node's TR/CR/MA/SQ/LB marks
// and the symbol marks over the board; and the clicks and keys that place
// stones and marks and step back. The arrow keys, Home, End and the wheel
// move through the record.
class GoBoardView : public SquareBoardView {
    Q_OBJECT
public:
    GoBoardView(GoEditorDoc& document, BoardViewHost& host, QWidget* parent);

    bool stonesAsPictures() const { return stonePictures_; }
    bool renumbering() const { return renumber_; }
    bool markingLastMove() const { return markLastMove_; }

    // Also kUpdatePoint (puts the pointer on the point) and
    // kUpdateDocumentOpened (empties the Go status bar).
    void onUpdate(const UpdateHint& hint) override;

    // The board sizes kBoardSize7 to kBoardSize35 (only while the tree is
    // empty), kPass (in edit mode), kStonePictures, kRenumber,
    // kMarkLastMove (remembered in the per-user store), the numbering box,
    // the three display options that stay disabled, and what the base views
    // handle.
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

    // Copies the board square as painted to the clipboard.
    void copyToClipboard();

    // What a click at a pixel of the view does (left or right button, with
    // or without Shift).
    void clickAt(QPoint pixel, Qt::MouseButton button, bool shift);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The right button is the board's own: the window's pop-up menu must
    // not take it.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void drawGridAgain(QPainter& painter) { drawGridLines(painter); }
    void drawStones(QPainter& painter);
    // The TR, CR, MA, SQ and LB marks of the current node.
    void drawStandardMarks(QPainter& painter);
    bool drawSymbolAsShape(QPainter& painter, BoardPoint point, const SymbolMark& mark) override;
    // A mark on a point, beside the stone's number when it shows one.
    void drawMark(QPainter& painter, BoardPoint point, StandardMark::Shape shape, const QString& label);
    MoveNumbering numbering() const;
    static std::optional<int> shownNumber(const BoardCell& cell, const MoveNumbering& numbering);
    void placeMark(BoardPoint shown);

    GoEditorDoc& goDocument_;
    bool stonePictures_ = true;
    bool renumber_ = false;
    bool markLastMove_;
    // Wheel movement not yet turned into a step.
    int wheelDelta_ = 0;
};
