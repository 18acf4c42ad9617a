/*
 * Sizes the Go board from the root of each record once its tree is loaded.
 */
#include "game/GoEditorDoc.h"

#include "board/MainLineKeys.h"

GoEditorDoc::GoEditorDoc(BaseParser& parser, BaseSerializer& serializer)
    : TransformableBoardEditorDoc(parser, serializer, std::make_unique<GoBoard>())
{
}

void GoEditorDoc::treeLoaded()
{
    goBoard().setSize(boardSizeOfRecord(root()));
}
