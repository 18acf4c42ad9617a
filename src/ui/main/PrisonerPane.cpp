/*
 * Keeps status pane kPane showing capture counts. Document updates that may change the stones
 * re-read the document's current node, while a change of current node uses the node passed in;
 * both routes end in show, which counts and writes the text.
 */
#include "ui/main/PrisonerPane.h"

#include "board/PrisonerCount.h"
#include "document/GoEditorDoc.h"
#include "ui/main/BaseStatusBar.h"

PrisonerPane::PrisonerPane(GoEditorDoc& document, BaseStatusBar& bar)
    : document_(document)
    , bar_(bar)
{
}

void PrisonerPane::onUpdate(const UpdateHint& hint)
{
    // Update kinds not listed here leave the pane's text as it was.
    switch (hint.kind) {
    case kUpdateAll:
    case kUpdateNodeAdded:
    case kUpdateSubtreeReplaced:
    case kUpdateNodeEdited: // setup stones may have changed
    case kUpdateTreeChanged:
    case kUpdateDocumentOpened:
        show(document_.current());
        break;
    default:
        break;
    }
}

void PrisonerPane::currentNodeChanged(BaseNode* node)
{
    show(node);
}

void PrisonerPane::show(BaseNode* node)
{
    // The count is given the width of the document's Go board along with the node.
    const PrisonerCount count = countPrisoners(node, document_.goBoard().getWidth());
    bar_.setPaneText(
        kPane, QStringLiteral("Captures: Black %1, White %2").arg(count.byBlack).arg(count.byWhite));
}
