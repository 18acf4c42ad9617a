/*
 * Paints the board view off screen as a list of draw steps run in ascending priority, and adds the
 * symbol-mark layer to whatever derived views draw. addDrawStep keeps drawSteps_ sorted; render
 * first brings the board up to date, then fixes geometry_ for the image size and runs every step
 * in order, and paintEvent copies the finished image to the widget. A node deletion only sets
 * boardStale_, and the next render rebuilds the board from the current node before any step reads
 * it. Symbol commands go to symbols_, which calls back through symbolText and chooseColour for the
 * tool-bar text and the colours.
 */
#include "ui/board/BaseBoardView.h"

#include "board/CommandIds.h"
#include "ui/board/BoardViewHost.h"
#include "ui/common/CommandIds.h"
#include "ui/common/RecordTextCodec.h"
#include "ui/dialogs/FrameDialogs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

// The families are tried in order, so the first one installed is used; the size is in whole points
// and is later scaled by scaledFont.
QFont symbolFont(int points)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(points);
    return font;
}

} // namespace

// Red is read from the lowest byte, green from the next and blue from the third; any higher bits
// are ignored.
QColor toQColor(MarkColour colour)
{
    return QColor(static_cast<int>(colour & 0xff), static_cast<int>((colour >> 8) & 0xff),
        static_cast<int>((colour >> 16) & 0xff));
}

MarkColour toMarkColour(const QColor& colour)
{
    return markColour(colour.red(), colour.green(), colour.blue());
}

BaseBoardView::BaseBoardView(BoardEditorDoc& document, BoardViewHost& host, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , host_(host)
    , symbols_(*this)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    addNodeDeletionObserver(this);
    // Symbol backgrounds come first at 10 and symbol texts last at 60, so steps that derived views
    // add in between draw over the backgrounds and under the texts.
    addDrawStep(10,
        std::make_unique<DrawCommandImplementation<BaseBoardView>>(
            *this, &BaseBoardView::drawSymbolBackgrounds));
    addDrawStep(60,
        std::make_unique<DrawCommandImplementation<BaseBoardView>>(*this, &BaseBoardView::drawSymbolTexts));
}

BaseBoardView::~BaseBoardView()
{
    removeNodeDeletionObserver(this);
}

void BaseBoardView::addDrawStep(int priority, std::unique_ptr<DrawCommand> step)
{
    // upper_bound places a new step after every step of the same priority, so equal priorities run
    // in the order they were added.
    auto at = std::upper_bound(drawSteps_.begin(), drawSteps_.end(), priority,
        [](int p, const std::pair<int, std::unique_ptr<DrawCommand>>& entry) { return p < entry.first; });
    drawSteps_.insert(at, {priority, std::move(step)});
}

QImage BaseBoardView::render(QSize size)
{
    ensureBoardCurrent();
    // expandedTo keeps the image at least 1 by 1 pixel when the widget has zero width or height.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // geometry_ is set before the steps run, so geometry(), shownCentre and scaledFont all give
    // this image's layout.
    geometry_ = geometryFor(image.size());
    for (auto& [priority, step] : drawSteps_)
        step->execute(painter);
    return image;
}

void BaseBoardView::paintEvent(QPaintEvent*)
{
    // Painted off screen and copied in one piece, so nothing flickers.
    const QImage image = render(size());
    QPainter(this).drawImage(0, 0, image);
}

void BaseBoardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setUpBoard();
}

void BaseBoardView::setUpBoard()
{
    // Positions the board at the document's current node and clears the stale flag before
    // scheduling a repaint.
    document_.board().setPosition(document_.current());
    boardStale_ = false;
    update();
}

void BaseBoardView::ensureBoardCurrent()
{
    if (boardStale_)
        setUpBoard();
}

void BaseBoardView::nodeDeleted(const BaseNode*)
{
    // Only flags the board; it is rebuilt by ensureBoardCurrent at the next render rather than
    // during the deletion.
    boardStale_ = true;
}

void BaseBoardView::onUpdate(const UpdateHint& hint)
{
    switch (hint.kind) {
    case kUpdateAll:
        setUpBoard();
        break;
    case kUpdateFileOpening:
        symbols_.resetForFile();
        break;
    // Other hint kinds leave this view unchanged.
    default:
        break;
    }
}

BoardGeometry::Pixel BaseBoardView::shownCentre(BoardPoint point) const
{
    // The tree's point goes through the board's view transformation before the geometry turns it
    // into pixels.
    return geometry_.centre(document_.board().transformForward(point));
}

void BaseBoardView::drawTextInBox(QPainter& painter, BoardGeometry::Pixel centre, int side,
    const QString& text, const QFont& font, const QColor& colour, const QColor* boxColour)
{
    // The box is inset 5 pixels on each side: a side of 32 gives a 22 by 22 box centred on the
    // point, and a side of 10 or less gives an empty box, so nothing is drawn.
    const QRect box(centre.x - side / 2 + 5, centre.y - side / 2 + 5, side - 10, side - 10);
    if (box.isEmpty())
        return;
    // save and restore keep the clip, font and pen from reaching later draw steps.
    painter.save();
    painter.setClipRect(box);
    if (boxColour)
        painter.fillRect(box, *boxColour);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    painter.restore();
}

void BaseBoardView::drawFittedText(QPainter& painter, BoardGeometry::Pixel centre, int side,
    const QString& text, QFont font, const QColor& colour)
{
    // Room for three digits inside a stone's circle.
    const qreal widest = side * 0.84;
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    // Only shrinks: with side 32 the limit is 26.88 pixels, so text 30 pixels wide has its point
    // size scaled by about 0.9; the size never drops below 1 point.
    if (wide > widest && wide > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * widest / wide));
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    const QRectF box(centre.x - side / 2.0, centre.y - side / 2.0, side, side);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    painter.restore();
}

QFont BaseBoardView::scaledFont(const QFont& font) const
{
    QFont scaled = font;
    // A fitted cell of 28 in the Large size gives a scale of 28/32, so a 15-point font becomes
    // 13.125 points; the result is never below 1 point.
    scaled.setPointSizeF(std::max(1.0, font.pointSizeF() * geometry_.scale()));
    return scaled;
}

QString BaseBoardView::recordText(std::string_view bytes) const
{
    return RecordTextCodec::decode(bytes, document_.codePage());
}

void BaseBoardView::drawSymbolBackgrounds(QPainter& painter)
{
    if (!symbols_.extensionShown())
        return;
    const BaseBoard& board = document_.board();
    const int c = geometry_.cell();
    for (int x = board.minX(); x <= board.maxX(); ++x) {
        for (int y = board.minY(); y <= board.maxY(); ++y) {
            const BoardCell* cell = board.cell(x, y);
            // A negative index means the cell has no background colour.
            if (cell->background < 0 || cell->background > board.backgroundCount())
                continue;
            const QColor colour
                = toQColor(board.backgroundTable()[static_cast<std::size_t>(cell->background)]);
            const BoardGeometry::Pixel centre = shownCentre({x, y});
            painter.setPen(colour);
            painter.setBrush(colour);
            painter.drawRect(centre.x - c / 2, centre.y - c / 2, c - 1, c - 1);
        }
    }
}

void BaseBoardView::drawSymbolTexts(QPainter& painter)
{
    if (!symbols_.extensionShown())
        return;
    const BaseBoard& board = document_.board();
    // The symbol font follows the size index, (index + 1) × 5 points, and is then scaled to the
    // fitted cell.
    const QFont font = scaledFont(symbolFont(geometry_.symbolPoints()));
    for (int x = board.minX(); x <= board.maxX(); ++x) {
        for (int y = board.minY(); y <= board.maxY(); ++y) {
            const BoardCell* cell = board.cell(x, y);
            if (cell->symbol < 0 || cell->symbol > board.symbolCount())
                continue;
            const SymbolMark& mark = board.symbolTable()[static_cast<std::size_t>(cell->symbol)];
            // When the derived view draws the mark as a shape, its text is skipped.
            if (drawSymbolAsShape(painter, {x, y}, mark))
                continue;
            // The box colour is used only where the cell has no background colour of its own, so a
            // coloured background stays visible behind the text.
            const QColor* box = cell->background < 0 ? &symbolTextBackground_ : nullptr;
            drawTextInBox(painter, shownCentre({x, y}), geometry_.cell(), recordText(mark.text), font,
                toQColor(mark.colour), box);
        }
    }
}

bool BaseBoardView::handlesCommand(int id) const
{
    // Relies on the symbol command ids forming one contiguous range from kTextInput to
    // kPickBackgroundColour.
    return id >= CommandId::kTextInput && id <= CommandId::kPickBackgroundColour;
}

CommandState BaseBoardView::commandState(int id) const
{
    switch (id) {
    case CommandId::kPickTextColour:
        // The colour-pick commands show checked while the handler is picking that colour; every
        // symbol command is reported enabled.
        return {true, symbols_.pickingTextColour()};
    case CommandId::kPickBackgroundColour:
        return {true, symbols_.pickingBackgroundColour()};
    default: {
        bool checked = false;
        // For the other symbol commands the handler sets the checked state.
        symbols_.onUpdate(id, checked);
        return {true, checked};
    }
    }
}

void BaseBoardView::runCommand(int id)
{
    symbols_.onCommand(id);
    // Repaints after each symbol command, since any of them may change what the marks show.
    update();
}

std::string BaseBoardView::symbolText()
{
    // The tool-bar text must encode exactly in the record's code page; otherwise a warning naming
    // the code page is shown and an empty string is returned.
    if (auto bytes
        = RecordTextCodec::encodeExactly(host_.inputBoxText(CommandId::kSymbolTextBox), document_.codePage()))
        return *bytes;
    host_.dialogs().ask(this, QStringLiteral("Symbol"),
        QStringLiteral("The symbol text cannot be written in the record's code page (%1).")
            .arg(QString::fromLatin1(charsetName(document_.codePage()))),
        MessageButtons::Ok, MessageIcon::Warning);
    return {};
}

std::optional<MarkColour> BaseBoardView::chooseColour(MarkColour initial)
{
    // When the dialog gives no colour, the result is nullopt.
    if (auto colour = host_.dialogs().chooseColour(this, toQColor(initial)))
        return toMarkColour(*colour);
    return std::nullopt;
}
