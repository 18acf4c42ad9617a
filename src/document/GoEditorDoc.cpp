/*
 * Adds Go behaviour to the board document. The board size follows the record's SZ property, and
 * clicks on the board either become new moves or jump to hinted moves. A simulation log viewer
 * refreshes the comment statistics on each step. placeStone chooses the parent and colour, appends
 * the move, extends the move path and then moves to it. goToHintedMove instead sends the path
 * through an existing move.
 */
#include "document/GoEditorDoc.h"

#include "base/Numbers.h"
#include "board/MainLineKeys.h"
#include "document/DocumentNavigation.h"
#include "document/simulation/GoSimulationLogViewer.h"
#include "record/GameTree.h"
#include "record/TagTable.h"

namespace {

// The nearest move with a stone (or a pass) at or above node.
const MoveNode* lastPlayedAtOrAbove(const BaseNode* node)
{
    // Nodes that are not moves, and moves whose hasStone is false, are passed over on the way up.
    for (const BaseNode* n = node; n; n = n->up)
        if (n->isMove() && static_cast<const MoveNode*>(n)->hasStone)
            return static_cast<const MoveNode*>(n);
    return nullptr;
}

} // namespace

GoEditorDoc::GoEditorDoc(BaseParser& parser, BaseSerializer& serializer)
    : TransformableBoardEditorDoc(parser, serializer, std::make_unique<GoBoard>())
    , simulationLog_(std::make_unique<GoSimulationLogViewer>(*this))
{
    // The log viewer's commands go into the document's own command table.
    simulationLog_->registerCommands(mutableCommands());
}

GoEditorDoc::~GoEditorDoc() = default;

void GoEditorDoc::goToNode(BaseNode* node, bool refreshViews, bool treeChanged)
{
    // The refresh happens before the base class moves to node.
    if (simulationLog_ && simulationLog_->everOpened())
        simulationLog_->refreshStatistics(node);
    TransformableBoardEditorDoc::goToNode(node, refreshViews, treeChanged);
}

void GoEditorDoc::treeLoaded()
{
    goBoard().setSize(boardSizeOfRecord(root()));
}

void GoEditorDoc::setBoardSize(int size)
{
    goBoard().setSize(size);
    BranchNode* top = root();
    // The tag is removed first so that the default size leaves no SZ at all. For example, size 9
    // writes SZ 9, and the default size writes nothing.
    removeTag(top, "SZ");
    if (size != GoBoard::kDefaultSize)
        addTagValue(top, "SZ", formatInt(size));
    commitTags();
    recordChanged(UpdateHint {kUpdateAll});
}

void GoEditorDoc::goToHintedMove(BaseNode* hinted, int x, int y)
{
    for (BaseNode* n = hinted; n; n = n->up) {
        if (!n->isMove())
            continue;
        auto* move = static_cast<MoveNode*>(n);
        if (move->hasStone && move->x == x && move->y == y) {
            // The path is set through the move before goToNode, so that going forward later
            // follows this line.
            navigation().followPathThrough(move);
            goToNode(move, true, true);
            return;
        }
    }
}

void GoEditorDoc::placeStone(bool explicitColour, int colour, int x, int y)
{
    GoBoard& board = goBoard();
    const bool pass = BoardPoint {x, y} == kPassPoint;
    if (!pass && !board.isOnBoard(x, y))
        return;
    const BoardCell* cell = board.cell(x, y);
    // Hint cells are handled before the edit-mode check, so a hint click works in any mode.
    if (cell && (cell->state & GoBoard::kHintBit)) {
        goToHintedMove(cell->node, x, y);
        return;
    }
    if ((!pass && board.stoneAt(x, y) != 0) || !editMode())
        return;
    BaseNode* parent = current();
    // When the current node is a variation head other than the root, the new move is appended to
    // the position above the head.
    if (parent->isBranch() && !parent->isRoot())
        parent = parent->up;
    const MoveNode* previous = lastPlayedAtOrAbove(parent);
    // An explicit colour maps 0 to black and any other value to white. Otherwise white follows a
    // black move, and black follows a white move or an empty line, so the first move of a record
    // is black.
    const int placed = explicitColour ? (colour == 0 ? 0 : 1) : (previous && previous->color == 0 ? 1 : 0);
    // The player who did not play "previousColour" is the one placing.
    if (!pass && !board.isLegalMove(placed == 0 ? 1 : 0, x, y))
        return;
    auto* move = new MoveNode;
    move->color = placed;
    // For example, after move 37 the new move is 38; with no move above, it is 1.
    move->moveNumber = previous ? previous->moveNumber + 1 : 1;
    move->x = x;
    move->y = y;
    appendChild(parent, move);
    // The path is extended before goToNode so that the new move stays on the current line.
    navigation().appendToMovePath(move);
    notify(UpdateHint {kUpdateNodeAdded, parent});
    goToNode(move, true, true);
    setModified(true);
}
