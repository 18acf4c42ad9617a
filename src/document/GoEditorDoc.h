#pragma once

#include "board/GoBoard.h"
#include "document/TransformableBoardEditorDoc.h"

#include <memory>

class GoSimulationLogViewer;

// The Go document: a GoBoard sized from the record's SZ property.
class GoEditorDoc : public TransformableBoardEditorDoc {
public:
    GoEditorDoc(BaseParser& parser, BaseSerializer& serializer);
    ~GoEditorDoc() override;

    GoBoard& goBoard() { return static_cast<GoBoard&>(*board_); }
    const GoBoard& goBoard() const { return static_cast<const GoBoard&>(*board_); }

    // A click on the board at (x, y), already mapped back to the tree's
    // points; (-1, -1) is a pass. A next-move hint goes to that move; on an
    // empty point, in edit mode, a legal stone of colour (0 black, 1 white;
    // without explicitColour the opposite of the last move's) becomes a new
    // move below the current position. Anything else is ignored.
    void placeStone(bool explicitColour, int colour, int x, int y);
    // Makes the board size by size and keeps it in the record's SZ (none
    // for the default size), so that the record reads back at this size.
    void setBoardSize(int size);

    // The viewer of Go engine simulation logs that grows its tree in this document.
    GoSimulationLogViewer& simulationLog() { return *simulationLog_; }

    // Once a simulation log was opened, the statistics in the target's
    // comment are brought up to date first.
    void goToNode(BaseNode* node, bool refreshViews, bool treeChanged) override;

protected:
    void treeLoaded() override;

private:
    // Goes to the move of a hint cell at (x, y): the cell's node or the
    // nearest node above it played there.
    void goToHintedMove(BaseNode* hinted, int x, int y);

    std::unique_ptr<GoSimulationLogViewer> simulationLog_;
};
