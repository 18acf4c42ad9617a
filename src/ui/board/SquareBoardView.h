#pragma once

#include "ui/board/BaseBoardView.h"
#include "ui/board/StonePictures.h"

#include <QFont>

// A square board: the board fill (wood picture or a plain colour), the grid,
// the star points and the coordinates, scaled to the view and centred in it
// (the sizes Small and Middle cap the cell at 16 and 24 pixels; Large fills
// the view), with the fonts and colour the user chose.
class SquareBoardView : public BaseBoardView {
    Q_OBJECT
public:
    SquareBoardView(BoardEditorDoc& document, BoardViewHost& host, QWidget* parent);

    int sizeIndex() const { return sizeIndex_; }
    int boardSize() const { return document_.board().getWidth(); }
    bool woodFill() const { return woodFill_; }
    QColor boardColour() const { return boardColour_; }
    const QFont& numberFont() const { return numberFont_; }
    const QFont& coordinateFont() const { return coordinateFont_; }

    // The view sizes (kSmallBoard, kMiddleBoard, kLargeBoard), the board
    // colour and the fonts, and the symbol commands.
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

    // The board's narrow fonts, or the nearest installed ones.
    static QFont narrowFont(int points, bool bold);

    // The size's board fitted to a view of this size and centred in it.
    BoardGeometry geometryFor(QSize size) const override
    {
        return BoardGeometry(sizeIndex_, boardSize()).fittedTo(size.width(), size.height());
    }

protected:
    const StonePictures& pictures() const { return pictures_; }
    void drawGridLines(QPainter& painter);

private:
    void drawBoard(QPainter& painter);
    void drawBoardFill(QPainter& painter);
    void drawStarPoints(QPainter& painter);
    void drawCoordinates(QPainter& painter);
    void setSizeIndex(int index);
    void chooseBoardColour();
    void chooseFont(QFont& font);

    StonePictures pictures_;
    int sizeIndex_ = BoardGeometry::kLarge;
    bool woodFill_ = true;
    QColor boardColour_ = Qt::white;
    QFont numberFont_;
    QFont coordinateFont_;
};
