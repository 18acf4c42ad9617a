/*
 * Draws a Go board's stones and marks and turns mouse, keyboard and wheel input into actions on
 * the Go document. Its draw steps fit around the base view's symbol layer: drawGridAgain at 11
 * right after the symbol backgrounds at 10, stones at 50, standard marks at 55, and the symbol
 * texts last at 60. Stone numbers come from a MoveNumbering built anew for each use from the
 * numbering tool-bar box and the renumber switch, and drawMark moves a mark aside where a number
 * shows. The last-move switch is kept in the per-user settings; stone pictures and renumbering
 * last only as long as the view.
 */
#include "ui/board/GoBoardView.h"

#include "document/CommandIds.h"
#include "document/TagEdit.h"
#include "record/GoSgfParser.h"
#include "ui/board/BoardViewHost.h"
#include "ui/board/MoveNumbering.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/FrameDialogs.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QWheelEvent>
#include <algorithm>

namespace {

using namespace CommandId;

struct BoardSizeCommand {
    int id;
    int size;
};
// Maps each board-size command to its size; for any other id boardSizeOf returns 0, which callers
// read as not a size command.
constexpr BoardSizeCommand kBoardSizes[] = {{kBoardSize7, 7}, {kBoardSize9, 9}, {kBoardSize13, 13},
    {kBoardSize19, 19}, {kBoardSize25, 25}, {kBoardSize35, 35}};

// The keys that move through the record on the board, and Delete/Backspace.
int keyCommand(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return kPreviousPiece;
    case Qt::Key_Right:
        return kNextPiece;
    case Qt::Key_Up:
        return kLeftSibling;
    case Qt::Key_Down:
        return kRightSibling;
    case Qt::Key_Home:
        return kFirstMove;
    case Qt::Key_End:
        return kLastMove;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return kDeletePiece;
    // Zero tells keyPressEvent that the key has no board command, and the event is passed on.
    default:
        return 0;
    }
}

// The switch of the last-move mark in the per-user store; on unless the
// user turned it off.
const QString kMarkLastMoveKey = QStringLiteral("View/MarkLastMove");

QSettings userStore()
{
    // Opened fresh at each use: the switch is read once at construction and written at each
    // toggle.
    return QSettings(QStringLiteral("Editor"), QStringLiteral("Editor"));
}

int boardSizeOf(int id)
{
    for (const BoardSizeCommand& command : kBoardSizes)
        if (command.id == id)
            return command.size;
    return 0;
}

} // namespace

GoBoardView::GoBoardView(GoEditorDoc& document, BoardViewHost& host, QWidget* parent)
    : SquareBoardView(document, host, parent)
    , goDocument_(document)
    , markLastMove_(userStore().value(kMarkLastMoveKey, true).toBool())
{
    setObjectName(QStringLiteral("GoBoardView"));
    addDrawStep(
        11, std::make_unique<DrawCommandImplementation<GoBoardView>>(*this, &GoBoardView::drawGridAgain));
    addDrawStep(
        50, std::make_unique<DrawCommandImplementation<GoBoardView>>(*this, &GoBoardView::drawStones));
    addDrawStep(
        55, std::make_unique<DrawCommandImplementation<GoBoardView>>(*this, &GoBoardView::drawStandardMarks));
}

MoveNumbering GoBoardView::numbering() const
{
    // Reads the numbering box on every call, so a change to its text shows at the next paint
    // without any state kept here.
    return MoveNumbering(
        MoveNumbering::firstNumberedMove(host_.inputBoxText(kNumberingBox).toStdString()), renumber_);
}

std::optional<int> GoBoardView::shownNumber(const BoardCell& cell, const MoveNumbering& numbering)
{
    // Only move nodes carry a move number; setup stones and empty cells show none.
    if (!cell.node || !cell.node->isMove())
        return std::nullopt;
    return numbering.shownNumber(static_cast<const MoveNode*>(cell.node)->moveNumber);
}

void GoBoardView::drawStones(QPainter& painter)
{
    const BoardGeometry& g = geometry();
    const GoBoard& board = goDocument_.goBoard();
    const int c = g.cell();
    const int n = g.boardSize();
    const MoveNumbering numbers = numbering();
    const QFont font = scaledFont(numberFont());
    // The current node is the last move played, which gets the ring when it shows no number.
    const BaseNode* lastMove = goDocument_.current();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Runs one line beyond each edge, so the cells just outside the grid, where the pass is
    // checked below, are visited; null cells are skipped.
    for (int x = -1; x <= n; ++x) {
        for (int y = -1; y <= n; ++y) {
            const BoardCell* cell = board.cell(x, y);
            if (!cell || cell->state == 0)
                continue;
            const int moveNumber = cell->node && cell->node->isMove()
                ? static_cast<const MoveNode*>(cell->node)->moveNumber
                : 0;
            // Parity gives the colour when neither stone bit is set: odd move numbers are black,
            // even ones and non-move nodes white; a black or white bit overrides it.
            bool white = moveNumber % 2 == 0;
            if (cell->state & GoBoard::kBlackStone)
                white = false;
            else if (cell->state & GoBoard::kWhiteStone)
                white = true;
            const QColor stoneColour = white ? Qt::white : Qt::black;
            const QColor textColour = white ? Qt::black : Qt::white;
            const BoardGeometry::Pixel centre = shownCentre({x, y});
            if (cell->state & GoBoard::kHintBit) {
                // Large enough not to pass for a star point, outlined so that
                // a white one shows on a light board.
                const qreal side = std::max(7.0, c * 0.4);
                painter.setPen(QPen(Qt::black, 1));
                painter.setBrush(stoneColour);
                painter.drawEllipse(QRectF(centre.x - side / 2, centre.y - side / 2, side, side));
                continue;
            }
            // The pass sits in the corner beside the labels: a smaller stone
            // leaves them readable.
            const int side = BoardPoint {x, y} == kPassPoint ? std::max(6, c * 2 / 3) : c;
            const QRect box(centre.x - side / 2, centre.y - side / 2, side, side);
            if (stonePictures_) {
                // The picture is fetched at the full cell, and drawImage scales it into the box,
                // which is smaller for the pass.
                painter.drawImage(box, pictures().stoneOfSide(white, c));
            } else {
                painter.setPen(QPen(Qt::black, 1));
                painter.setBrush(stoneColour);
                painter.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            const std::optional<int> number = shownNumber(*cell, numbers);
            if (number) {
                // drawFittedText shrinks any number too wide for the stone.
                drawFittedText(painter, centre, side, QString::number(*number), font, textColour);
            } else if (markLastMove_ && cell->node && cell->node == lastMove) {
                // The last move is marked where it shows no number.
                const qreal ring = side * 0.5;
                // The ring is half the stone's side, drawn in the number colour with a pen of at
                // least 1.5 pixels so it contrasts with the stone.
                painter.setPen(QPen(textColour, std::max(1.5, side / 14.0)));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(QRectF(centre.x - ring / 2, centre.y - ring / 2, ring, ring));
            }
        }
    }
}

void GoBoardView::drawStandardMarks(QPainter& painter)
{
    const BaseNode* node = goDocument_.current();
    // Nothing is drawn when there is no current node.
    if (!node)
        return;
    const GoBoard& board = goDocument_.goBoard();
    // Each mark's label is decoded with the record's code page before drawing.
    for (const StandardMark& mark : standardMarks(*node, board.getWidth(), board.getHeight()))
        drawMark(painter, mark.point, mark.shape, recordText(mark.text));
}

bool GoBoardView::drawSymbolAsShape(QPainter& painter, BoardPoint point, const SymbolMark& mark)
{
    // A symbol mark with the letter and colour that MA, TR or CR show as
    // (this editor's older files stored those marks so) is drawn as the
    // shape it stands for.
    if (mark.colour != markColour(0x00, 0x80, 0xc0))
        return false;
    const std::pair<const char*, StandardMark::Shape> markups[]
        = {{"MA", StandardMark::Cross}, {"TR", StandardMark::Triangle}, {"CR", StandardMark::Circle}};
    for (const auto& [id, shape] : markups) {
        // markupLetter gives each markup's letter in the record's code page, so the comparison is
        // made on the record's own bytes.
        if (mark.text == markupLetter(id, goDocument_.codePage())) {
            drawMark(painter, point, shape, {});
            return true;
        }
    }
    return false;
}

void GoBoardView::drawMark(
    QPainter& painter, BoardPoint point, StandardMark::Shape shape, const QString& label)
{
    const GoBoard& board = goDocument_.goBoard();
    const int c = geometry().cell();
    const int stone = board.stoneAt(point.x, point.y);
    // White on black stones, black on white stones and on empty points.
    const QColor colour = stone == GoBoard::kBlackStone ? Qt::white : Qt::black;
    BoardGeometry::Pixel centre = shownCentre(point);
    // A stone's number stays readable: the mark moves to its upper right, at
    // half the size.
    qreal radius = c * 0.34;
    const BoardCell* cell = board.cell(point.x, point.y);
    if (stone && cell && shownNumber(*cell, numbering())) {
        centre = {centre.x + c * 3 / 10, centre.y - c * 3 / 10};
        radius /= 2;
    }
    const QPointF at(centre.x, centre.y);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, std::max(1.0, c / 16.0)));
    switch (shape) {
    case StandardMark::Triangle: {
        // 0.87 is close to √3/2, which gives an equilateral triangle with its corners on the
        // circle of that radius.
        const QPointF corners[] = {at + QPointF(0, -radius), at + QPointF(-radius * 0.87, radius / 2),
            at + QPointF(radius * 0.87, radius / 2)};
        painter.drawPolygon(corners, 3);
        break;
    }
    case StandardMark::Circle:
        painter.drawEllipse(at, radius * 0.8, radius * 0.8);
        break;
    case StandardMark::Cross:
        painter.drawLine(
            at + QPointF(-radius * 0.6, -radius * 0.6), at + QPointF(radius * 0.6, radius * 0.6));
        painter.drawLine(
            at + QPointF(-radius * 0.6, radius * 0.6), at + QPointF(radius * 0.6, -radius * 0.6));
        break;
    case StandardMark::Square:
        painter.drawRect(
            QRectF(at - QPointF(radius * 0.65, radius * 0.65), QSizeF(radius * 1.3, radius * 1.3)));
        break;
    case StandardMark::Label: {
        // At cell 32 the label's side is 28 and the filled square is 22.4 pixels, centred on the
        // point.
        const int side = static_cast<int>(radius * 2.6);
        // On an empty point the label hides the lines under it.
        if (!stone)
            painter.fillRect(QRectF(at - QPointF(side / 2.5, side / 2.5), QSizeF(side / 1.25, side / 1.25)),
                symbolTextBackground());
        drawFittedText(painter, centre, side, label, scaledFont(numberFont()), colour);
        break;
    }
    }
    painter.restore();
}

void GoBoardView::onUpdate(const UpdateHint& hint)
{
    switch (hint.kind) {
    case kUpdatePoint: {
        // Moves the mouse pointer onto the point named by first and second, laid out for the
        // widget's present size.
        const BoardGeometry::Pixel centre = shownGeometry().centre({hint.first, hint.second});
        QCursor::setPos(mapToGlobal(QPoint(centre.x, centre.y)));
        break;
    }
    case kUpdateDocumentOpened:
        host_.clearStatusBar(StatusBar::Go);
        break;
    default:
        SquareBoardView::onUpdate(hint);
        break;
    }
}

bool GoBoardView::handlesCommand(int id) const
{
    switch (id) {
    case kShowBorder:
    case kNumberingMode:
    case kRenumber:
    case kGridRange:
    case kNumberingBox:
    case kStonePictures:
    case kMarkLastMove:
    case kPass:
        return true;
    default:
        // Board-size commands are matched through the table; anything else falls back to the
        // square view.
        return boardSizeOf(id) != 0 || SquareBoardView::handlesCommand(id);
    }
}

CommandState GoBoardView::commandState(int id) const
{
    switch (id) {
    case kShowBorder:
    case kNumberingMode:
    case kGridRange:
        // These three are claimed here but reported with both flags false.
        return {false, false};
    case kRenumber:
        return {true, renumber_};
    case kNumberingBox:
        return {true, false};
    case kStonePictures:
        return {true, stonePictures_};
    case kMarkLastMove:
        return {true, markLastMove_};
    case kPass:
        // Pass is enabled only in edit mode.
        return {goDocument_.editMode(), false};
    default:
        break;
    }
    if (const int size = boardSizeOf(id))
        return {goDocument_.root()->down == nullptr, size == boardSize()};
    return SquareBoardView::commandState(id);
}

void GoBoardView::runCommand(int id)
{
    switch (id) {
    case kRenumber:
        // Toggled and repainted, but not stored.
        renumber_ = !renumber_;
        update();
        return;
    case kNumberingBox:
        // The numbering box is read at paint time, so a repaint is all that is needed.
        update();
        return;
    case kStonePictures:
        stonePictures_ = !stonePictures_;
        update();
        return;
    case kMarkLastMove:
        markLastMove_ = !markLastMove_;
        // Stored so that the next view starts with the same choice.
        userStore().setValue(kMarkLastMoveKey, markLastMove_);
        update();
        return;
    case kPass:
        // Makes the same call as a plain left click, at the pass point's coordinates.
        goDocument_.placeStone(false, 0, kPassPoint.x, kPassPoint.y);
        return;
    default:
        break;
    }
    if (const int size = boardSizeOf(id))
        goDocument_.setBoardSize(size);
    else
        SquareBoardView::runCommand(id);
}

void GoBoardView::copyToClipboard()
{
    const BoardGeometry g = shownGeometry();
    // Copies only the board square, cut to the widget's rectangle; nothing is copied when they do
    // not overlap.
    const QRect square = QRect(g.left(), g.top(), g.squareSide(), g.squareSide()).intersected(rect());
    if (square.isEmpty())
        return;
    QGuiApplication::clipboard()->setImage(render(size()).copy(square));
}

void GoBoardView::clickAt(QPoint pixel, Qt::MouseButton button, bool shift)
{
    const BoardPoint shown = shownGeometry().pointAt(pixel.x(), pixel.y());
    // Stones are placed at the tree's point, while placeMark takes the shown point and inverts it
    // itself.
    const BoardPoint point = goDocument_.board().transformInverse(shown);
    if (button == Qt::LeftButton) {
        // Symbol mode takes left clicks only when the extension is shown and the document is in
        // edit mode; otherwise the click places a stone, with Shift passed on.
        if (symbols().symbolMode() && symbols().extensionShown() && goDocument_.editMode())
            placeMark(shown);
        else
            goDocument_.placeStone(shift, 0, point.x, point.y);
    } else if (button == Qt::RightButton) {
        // Shift with the right button also places a stone, with 1 instead of 0 as the second
        // argument; a plain right click steps back.
        if (shift)
            goDocument_.placeStone(true, 1, point.x, point.y);
        else
            goDocument_.stepBack();
    }
}

void GoBoardView::placeMark(BoardPoint shown)
{
    // Marks are kept in the tree's points, like the stones, so that they
    // stay on their point under every view transformation.
    const BoardPoint point = goDocument_.board().transformInverse(shown);
    BaseNode* node = goDocument_.current();
    SymbolHandler::Placement placed;
    {
        // The TagEdit lives only around placeMark and ends before the warning and before the board
        // is set up again.
        TagEdit edit(goDocument_, node);
        placed = symbols().placeMark(boardSize(), boardSize(), point.x, point.y, node);
    }
    if (placed.textRejected)
        host_.dialogs().ask(this, QStringLiteral("Symbol"),
            QStringLiteral("A symbol text cannot contain a comma."), MessageButtons::Ok,
            MessageIcon::Warning);
    // The board is rebuilt at the node so that the new mark shows, and then the document moves to
    // that node.
    goDocument_.board().setPosition(node);
    goDocument_.goToNode(node, true, true);
}

void GoBoardView::mousePressEvent(QMouseEvent* event)
{
    // A press only takes focus; the click acts on release, through clickAt.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void GoBoardView::mouseReleaseEvent(QMouseEvent* event)
{
    clickAt(event->position().toPoint(), event->button(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void GoBoardView::keyPressEvent(QKeyEvent* event)
{
    // Copy is checked first so that Ctrl+C is not passed on with the other modified keys.
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
        event->accept();
        return;
    }
    // Keys with Ctrl, Alt or Meta go to the base view without mapping.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        SquareBoardView::keyPressEvent(event);
        return;
    }
    if (const int command = keyCommand(event->key())) {
        goDocument_.executeCommand(command);
        event->accept();
        return;
    }
    SquareBoardView::keyPressEvent(event);
}

void GoBoardView::wheelEvent(QWheelEvent* event)
{
    // One step per notch; a touch pad's small deltas add up to notches.
    wheelDelta_ += event->angleDelta().y();
    // 120 is one notch: deltas of 40, 40 and 40 give one step back. Positive deltas step back and
    // negative ones forward, and any remainder carries over to the next event.
    while (wheelDelta_ >= 120) {
        wheelDelta_ -= 120;
        goDocument_.executeCommand(kPreviousPiece);
    }
    while (wheelDelta_ <= -120) {
        wheelDelta_ += 120;
        goDocument_.executeCommand(kNextPiece);
    }
    event->accept();
}

void GoBoardView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted without showing a menu, so the right button stays free for stepping back and the
    // event goes no further.
    event->accept();
}
