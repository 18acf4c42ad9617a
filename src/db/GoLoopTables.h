#pragma once

#include "db/AlgorithmField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DatabaseAdaptor;

// The statements of the Go handler's loop and graph-history handling on the
// job-level tables of one adaptor: loop depths and loop lists, copies of a
// position and its edges for a deeper loop depth, winning children, piece
// counts and the graph-history records. Positions and moves are the
// adaptor's current tables; keys are written in its own form (keyLiteral),
// texts as its string literals. Copies name every column they fill and
// leave MoveId to the database.
class GoLoopTables {
public:
    // fields: the algorithm columns of the moves table, copied with an edge.
    GoLoopTables(DatabaseAdaptor& adaptor, AlgorithmFields fields);

    // LoopDepth of the position; 0 without a row.
    int loopDepth(std::uint64_t key);
    int setLoopDepth(std::uint64_t key, int depth);
    // The LoopList text of the position; "" without a row.
    std::string loopListText(std::uint64_t key);
    int setLoopListText(std::uint64_t key, const std::string& text);

    bool positionExists(std::uint64_t key);
    // A copy of the position row of `from` under `key` with one parent,
    // keeping its value and flags (a child moved to a deeper loop depth).
    int copyPosition(std::uint64_t key, std::uint64_t from);
    // A copy of the row of `from` under `key` with one parent, undecided and
    // not busy; StopExpanding is kept.
    int copyPositionUndecided(std::uint64_t key, std::uint64_t from);
    // A new undecided position with one parent.
    int insertPosition(std::uint64_t key);
    // Undecided, not busy, expandable again, with one parent less.
    int reopenPosition(std::uint64_t key);
    int decrementParentCount(std::uint64_t key);
    int setWinValue(std::uint64_t key, int value);

    // The edge from -> to leads to newTo instead.
    int redirectMove(std::uint64_t from, std::uint64_t to, std::uint64_t newTo);
    // As redirectMove, withdrawing the edge's running jobs from its visits.
    int redirectMoveWithoutJobs(std::uint64_t from, std::uint64_t to, std::uint64_t newTo);
    // A copy of the edge from -> to as newFrom -> newTo, with its visits
    // less its running jobs and no running job.
    int copyMove(std::uint64_t from, std::uint64_t to, std::uint64_t newFrom, std::uint64_t newTo);
    // Copies of every edge out of `from` as edges out of newFrom, except
    // those into positions whose base key is skippedBase.
    int copyMovesOut(std::uint64_t from, std::uint64_t newFrom, std::uint64_t skippedBase);

    // Children of the position that are White wins; with recordsOnly, only
    // those whose graph-history records are not empty.
    std::vector<std::uint64_t> whiteWinningChildren(std::uint64_t key, bool recordsOnly = false);
    // FromHashkey of the first edge into the position.
    std::optional<std::uint64_t> firstParent(std::uint64_t key);

    std::string diffAndRangePieceCounts(std::uint64_t key);
    int setPieceCounts(std::uint64_t key, const std::string& premise, const std::string& diffAndRange);
    // The GHIInfoForWinChildrenInJob text; "" without a row.
    std::string graphHistoryText(std::uint64_t key);

private:
    std::string textOf(const std::string& sql);
    std::string movesColumns() const;

    DatabaseAdaptor& adaptor_;
    AlgorithmFields fields_;
};
