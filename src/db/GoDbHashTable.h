#pragma once

#include "board/GoBoard.h"
#include "db/DBHashTable.h"

// The key table of the Go handler: a 7 x 7 board. A point on its board is
// free when its own board has no stone there; that board stays empty, so
// every point of the board and the pass are free whatever the line holds.
class GoDbHashTable : public DBHashTable {
public:
    static constexpr int kBoardSize = 7;

    GoDbHashTable();

    bool isFree(BoardPoint point, int colour) const override;

private:
    GoBoard board_ {kBoardSize};
};
