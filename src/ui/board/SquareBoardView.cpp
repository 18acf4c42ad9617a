/*
 * Draws a square Go board and handles the view's size, colour and font commands. The constructor
 * registers drawBoard as draw step 2. drawBoard paints the fill, grid, star points and
 * coordinates, in that order, from the current geometry(). The size commands, colour and font
 * commands only change members and call update, so the next paint uses the new values. Commands
 * this class doesn't handle go on to BaseBoardView.
 */
#include "ui/board/SquareBoardView.h"

#include "ui/board/BoardViewHost.h"
#include "ui/common/CommandIds.h"
#include "ui/common/CoordinateLabels.h"
#include "ui/dialogs/FrameDialogs.h"

#include <QPainter>
#include <algorithm>

using namespace CommandId;

SquareBoardView::SquareBoardView(BoardEditorDoc& document, BoardViewHost& host, QWidget* parent)
    : BaseBoardView(document, host, parent)
{
    // Both fonts start at the point size of the default size index.
    const BoardGeometry geometry(sizeIndex_, boardSize());
    numberFont_ = narrowFont(geometry.fontPoints(), true);
    coordinateFont_ = narrowFont(geometry.fontPoints(), false);
    addDrawStep(
        2, std::make_unique<DrawCommandImplementation<SquareBoardView>>(*this, &SquareBoardView::drawBoard));
}

QFont SquareBoardView::narrowFont(int points, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
        QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

void SquareBoardView::drawBoard(QPainter& painter)
{
    drawBoardFill(painter);
    drawGridLines(painter);
    drawStarPoints(painter);
    drawCoordinates(painter);
}

void SquareBoardView::drawBoardFill(QPainter& painter)
{
    const BoardGeometry& g = geometry();
    const QRect square(g.left(), g.top(), g.squareSide(), g.squareSide());
    // Wood tiles are laid from the square's top-left corner and clipped to the square. A 570-pixel
    // square takes two tiles each way, the second cut to 270 pixels, and restore then drops the
    // clip again.
    if (woodFill_) {
        const QImage& wood = pictures_.wood();
        painter.save();
        painter.setClipRect(square);
        for (int top = square.top(); top <= square.bottom(); top += wood.height())
            for (int left = square.left(); left <= square.right(); left += wood.width())
                painter.drawImage(left, top, wood);
        painter.restore();
        return;
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(boardColour_);
    // The rectangle is one pixel smaller so that the right and bottom edges of the 1-pixel border
    // stay inside the square.
    painter.drawRect(square.adjusted(0, 0, -1, -1));
}

void SquareBoardView::drawGridLines(QPainter& painter)
{
    const BoardGeometry& g = geometry();
    const int n = g.boardSize();
    const int c = g.cell();
    // last is the distance from the first line to the last line: with 19 lines and 30-pixel cells
    // it is 540.
    const int last = c * (n - 1);
    // Turning antialiasing off keeps the 1-pixel lines sharp on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < n; ++k) {
        painter.drawLine(g.xOffset() + c * k, g.yOffset(), g.xOffset() + c * k, g.yOffset() + last);
        painter.drawLine(g.xOffset(), g.yOffset() + c * k, g.xOffset() + last, g.yOffset() + c * k);
    }
}

void SquareBoardView::drawStarPoints(QPainter& painter)
{
    const BoardGeometry& g = geometry();
    // 3 pixels at the size's own cell, growing with the board.
    const int side = std::max(3, (g.cell() / 9) | 1);
    for (BoardPoint point : BoardGeometry::starPoints(g.boardSize())) {
        const BoardGeometry::Pixel centre = g.centre(point);
        painter.fillRect(centre.x - side / 2, centre.y - side / 2, side, side, Qt::black);
    }
}

void SquareBoardView::drawCoordinates(QPainter& painter)
{
    const BoardGeometry& g = geometry();
    const int c = g.cell();
    const QFont font = scaledFont(coordinateFont_);
    // Each label gets a box one cell wide. Row labels sit one cell left of the grid, and column
    // labels sit one cell below the last line.
    for (int r = 0; r < g.boardSize(); ++r) {
        drawFittedText(painter, {g.xOffset() - c, g.yOffset() + c * r}, c,
            QString::fromLatin1(rowLabel(g.boardSize(), r)), font, Qt::black);
        drawFittedText(painter, {g.xOffset() + c * r, g.yOffset() + c * g.boardSize()}, c,
            QString::fromLatin1(columnLabel(r)), font, Qt::black);
    }
}

void SquareBoardView::setSizeIndex(int index)
{
    sizeIndex_ = index;
    const int points = BoardGeometry(index, boardSize()).fontPoints();
    // Only the point size of the stone number font changes, so a family the user chose is kept;
    // the coordinate font is rebuilt from the narrow defaults.
    numberFont_.setPointSize(points);
    coordinateFont_ = narrowFont(points, false);
    update();
}

void SquareBoardView::chooseBoardColour()
{
    // Wood is turned off even when the dialog is cancelled, which leaves the plain colour already
    // held.
    woodFill_ = false;
    if (auto colour = host_.dialogs().chooseColour(this, boardColour_)) {
        boardColour_ = *colour;
        setSymbolTextBackground(*colour);
    }
    update();
}

void SquareBoardView::chooseFont(QFont& font)
{
    if (auto chosen = host_.dialogs().chooseFont(this, font))
        font = *chosen;
    update();
}

bool SquareBoardView::handlesCommand(int id) const
{
    switch (id) {
    case kSmallBoard:
    case kMiddleBoard:
    case kLargeBoard:
    case kStoneNumberFont:
    case kCoordinateFont:
    case kBoardColour:
    case kDefaultColour:
    case kDefaultFonts:
        return true;
    default:
        return BaseBoardView::handlesCommand(id);
    }
}

CommandState SquareBoardView::commandState(int id) const
{
    switch (id) {
    case kSmallBoard:
    case kMiddleBoard:
    case kLargeBoard:
        // The three size numbers are consecutive, so id - kSmallBoard is the size index 0..2. The
        // second value is true only for the current size.
        return {true, sizeIndex_ == id - kSmallBoard};
    case kStoneNumberFont:
    case kCoordinateFont:
    case kBoardColour:
    case kDefaultColour:
    case kDefaultFonts:
        return {true, false};
    default:
        return BaseBoardView::commandState(id);
    }
}

void SquareBoardView::runCommand(int id)
{
    switch (id) {
    case kSmallBoard:
    case kMiddleBoard:
    case kLargeBoard:
        setSizeIndex(id - kSmallBoard);
        break;
    case kBoardColour:
        chooseBoardColour();
        break;
    case kDefaultColour:
        woodFill_ = true;
        setSymbolTextBackground(kDefaultSymbolTextBackground);
        update();
        break;
    case kStoneNumberFont:
        chooseFont(numberFont_);
        break;
    case kCoordinateFont:
        chooseFont(coordinateFont_);
        break;
    case kDefaultFonts: {
        // The fonts are rebuilt from the current size's points, and any font the user chose is
        // dropped.
        const int points = BoardGeometry(sizeIndex_, boardSize()).fontPoints();
        numberFont_ = narrowFont(points, true);
        coordinateFont_ = narrowFont(points, false);
        update();
        break;
    }
    default:
        BaseBoardView::runCommand(id);
        break;
    }
}
