#include "ui/board/GoBoardView.h"

#include "document/CommandIds.h"
#include "document/TagEdit.h"
#include "ui/board/BoardViewHost.h"
#include "ui/board/MoveNumbering.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/FrameDialogs.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

using namespace CommandId;

struct BoardSizeCommand {
    int id;
    int size;
};
constexpr BoardSizeCommand kBoardSizes[] = {{kBoardSize7, 7}, {kBoardSize9, 9}, {kBoardSize13, 13},
    {kBoardSize19, 19}, {kBoardSize25, 25}, {kBoardSize35, 35}};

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
{
    setObjectName(QStringLiteral("GoBoardView"));
    addDrawStep(
        11, std::make_unique<DrawCommandImplementation<GoBoardView>>(*this, &GoBoardView::drawGridAgain));
    addDrawStep(
        50, std::make_unique<DrawCommandImplementation<GoBoardView>>(*this, &GoBoardView::drawStones));
}

void GoBoardView::drawStones(QPainter& painter)
{
    const BoardGeometry& g = geometry();
    const GoBoard& board = goDocument_.goBoard();
    const int c = g.cell();
    const int n = g.boardSize();
    const MoveNumbering numbering(
        MoveNumbering::firstNumberedMove(host_.inputBoxText(kNumberingBox).toStdString()), renumber_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int x = -1; x <= n; ++x) {
        for (int y = -1; y <= n; ++y) {
            const BoardCell* cell = board.cell(x, y);
            if (!cell || cell->state == 0)
                continue;
            const int moveNumber = cell->node && cell->node->isMove()
                ? static_cast<const MoveNode*>(cell->node)->moveNumber
                : 0;
            bool white = moveNumber % 2 == 0;
            if (cell->state & GoBoard::kBlackStone)
                white = false;
            else if (cell->state & GoBoard::kWhiteStone)
                white = true;
            const QColor stoneColour = white ? Qt::white : Qt::black;
            const BoardGeometry::Pixel centre = shownCentre({x, y});
            if (cell->state & GoBoard::kHintBit) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(stoneColour);
                painter.drawEllipse(QRectF(centre.x - 3, centre.y - 3, 7, 7));
                continue;
            }
            if (stonePictures_) {
                painter.drawImage(centre.x - c / 2, centre.y - c / 2, pictures().stone(white, sizeIndex()));
            } else {
                painter.setPen(QPen(Qt::black, 1));
                painter.setBrush(stoneColour);
                painter.drawEllipse(QRectF(centre.x - c / 2 + 0.5, centre.y - c / 2 + 0.5, c - 1, c - 1));
            }
            if (auto number = numbering.shownNumber(moveNumber))
                drawTextInBox(painter, centre, c, QString::number(*number), numberFont(),
                    white ? Qt::black : Qt::white, nullptr);
        }
    }
}

void GoBoardView::onUpdate(const UpdateHint& hint)
{
    switch (hint.kind) {
    case kUpdatePoint: {
        const BoardGeometry::Pixel centre = currentGeometry().centre({hint.first, hint.second});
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
        return true;
    default:
        return boardSizeOf(id) != 0 || SquareBoardView::handlesCommand(id);
    }
}

CommandState GoBoardView::commandState(int id) const
{
    switch (id) {
    case kShowBorder:
    case kNumberingMode:
    case kGridRange:
        return {false, false};
    case kRenumber:
        return {true, renumber_};
    case kNumberingBox:
        return {true, false};
    case kStonePictures:
        return {true, stonePictures_};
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
        renumber_ = !renumber_;
        update();
        return;
    case kNumberingBox:
        update();
        return;
    case kStonePictures:
        stonePictures_ = !stonePictures_;
        update();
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
    const int side = currentGeometry().squareSide();
    const QRect square = QRect(0, 0, side, side).intersected(rect());
    if (square.isEmpty())
        return;
    QGuiApplication::clipboard()->setImage(render(size()).copy(square));
}

void GoBoardView::clickAt(QPoint pixel, Qt::MouseButton button, bool shift)
{
    const BoardPoint shown = currentGeometry().pointAt(pixel.x(), pixel.y());
    const BoardPoint point = goDocument_.board().transformInverse(shown);
    if (button == Qt::LeftButton) {
        if (symbols().symbolMode() && symbols().extensionShown() && goDocument_.editMode())
            placeMark(shown);
        else
            goDocument_.placeStone(shift, 0, point.x, point.y);
    } else if (button == Qt::RightButton) {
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
        TagEdit edit(goDocument_, node);
        placed = symbols().placeMark(boardSize(), boardSize(), point.x, point.y, node);
    }
    if (placed.textRejected)
        host_.dialogs().ask(this, QStringLiteral("Symbol"),
            QStringLiteral("A symbol text cannot contain a comma."), MessageButtons::Ok,
            MessageIcon::Warning);
    goDocument_.board().setPosition(node);
    goDocument_.goToNode(node, true, true);
}

void GoBoardView::mousePressEvent(QMouseEvent* event)
{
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
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
    } else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        goDocument_.executeCommand(CommandId::kDeletePiece);
    } else {
        SquareBoardView::keyPressEvent(event);
        return;
    }
    event->accept();
}
