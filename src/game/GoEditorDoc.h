#pragma once

#include "board/GoBoard.h"
#include "game/TransformableBoardEditorDoc.h"

// The Go document: a GoBoard sized from the record's SZ property.
class GoEditorDoc : public TransformableBoardEditorDoc {
public:
    GoEditorDoc(BaseParser& parser, BaseSerializer& serializer);

    GoBoard& goBoard() { return static_cast<GoBoard&>(*board_); }
    const GoBoard& goBoard() const { return static_cast<const GoBoard&>(*board_); }

protected:
    void treeLoaded() override;
};
