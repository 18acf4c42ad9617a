#pragma once

#include "document/GoEditorDoc.h"
#include "ui/board/SquareBoardView.h"

// The Go board view, the left pane of the main window: stones (pictures or
// plain circles), move numbers, next-move hints and marks over the board,
// and the clicks and keys that place stones and marks and step back.
class GoBoardView : public SquareBoardView {
    Q_OBJECT
public:
    GoBoardView(GoEditorDoc& document, BoardViewHost& host, QWidget* parent);

    bool stonesAsPictures() const { return stonePictures_; }
    bool renumbering() const { return renumber_; }

    // Also kUpdatePoint (puts the pointer on the point) and
    // kUpdateDocumentOpened (empties the Go status bar).
    void onUpdate(const UpdateHint& hint) override;

    // The board sizes kBoardSize7 to kBoardSize35 (only while the tree is
    // empty), kStonePictures, kRenumber, the numbering box, the three display
    // options that stay disabled, and what the base views handle.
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

private:
    void drawGridAgain(QPainter& painter) { drawGridLines(painter); }
    void drawStones(QPainter& painter);
    void placeMark(BoardPoint shown);

    GoEditorDoc& goDocument_;
    bool stonePictures_ = true;
    bool renumber_ = false;
};
