/*
 * Wraps single statements that keep loop copies of Go positions in step. They read and write
 * GoPositions columns (loop depth, loop list, piece counts, graph history), copy, insert or reopen
 * rows of the positions table, and copy or redirect edges of the moves table. Each text is built
 * with fillStatement, with keys written by keyLiteral and texts by quoteText. Writes return the
 * engine code; reads return "", 0 or nothing when no row is found. Table names are read from the
 * adaptor at every call, so a setTableNames applies to the next statement, while GoPositions is
 * always named as written.
 */
#include "db/GoLoopTables.h"

#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/SqlTemplate.h"

GoLoopTables::GoLoopTables(DatabaseAdaptor& adaptor, AlgorithmFields fields)
    : adaptor_(adaptor)
    , fields_(std::move(fields))
{
}

// Returns the first column of the first row, or "" when the query fails or yields no row.
// freeResult runs in every case, so no result stays open for the next statement.
std::string GoLoopTables::textOf(const std::string& sql)
{
    std::string text;
    if (adaptor_.query(sql) == 0 && adaptor_.fetchRow())
        text = adaptor_.getString(0);
    adaptor_.freeResult();
    return text;
}

// With algorithm fields A and B this gives "IsWhiteMove, MoveValue, A, B". Copies use it both as
// the insert list and as the select list, so the columns line up.
std::string GoLoopTables::movesColumns() const
{
    std::string columns = "IsWhiteMove, MoveValue";
    for (const AlgorithmField& field : fields_)
        columns += ", " + field.name;
    return columns;
}

int GoLoopTables::loopDepth(std::uint64_t key)
{
    // A position without a GoPositions row reads as depth 0.
    int depth = 0;
    if (adaptor_.query(fillStatement(
            "SELECT LoopDepth FROM GoPositions WHERE Hashkey = %s;", {adaptor_.keyLiteral(key)}))
            == 0
        && adaptor_.fetchRow())
        depth = adaptor_.getInt(0);
    adaptor_.freeResult();
    return depth;
}

int GoLoopTables::setLoopDepth(std::uint64_t key, int depth)
{
    return adaptor_.execute(fillStatement("UPDATE GoPositions SET LoopDepth = %d WHERE Hashkey = %s;",
        {formatInt(depth), adaptor_.keyLiteral(key)}));
}

std::string GoLoopTables::loopListText(std::uint64_t key)
{
    return textOf(
        fillStatement("SELECT LoopList FROM GoPositions WHERE Hashkey = %s;", {adaptor_.keyLiteral(key)}));
}

int GoLoopTables::setLoopListText(std::uint64_t key, const std::string& text)
{
    return adaptor_.execute(fillStatement("UPDATE GoPositions SET LoopList = %s WHERE Hashkey = %s;",
        {adaptor_.quoteText(text), adaptor_.keyLiteral(key)}));
}

bool GoLoopTables::positionExists(std::uint64_t key)
{
    // One row is enough. The result is taken before freeResult releases it.
    const bool exists = adaptor_.query(fillStatement("SELECT 1 FROM %s WHERE Hashkey = %s;",
                            {adaptor_.positionsTable(), adaptor_.keyLiteral(key)}))
            == 0
        && adaptor_.fetchRow();
    adaptor_.freeResult();
    return exists;
}

int GoLoopTables::copyPosition(std::uint64_t key, std::uint64_t from)
{
    // The copy keeps from's WinValue and flags but starts with ParentCount 1. When from has no
    // row, the INSERT ... SELECT inserts nothing.
    return adaptor_.execute(fillStatement(
        "INSERT INTO %s(Hashkey, WinValue, IsDoing, IsRunningJob, StopExpanding, ParentCount) SELECT "
        "%s, WinValue, IsDoing, IsRunningJob, StopExpanding, 1 FROM %s WHERE Hashkey = %s;",
        {adaptor_.positionsTable(), adaptor_.keyLiteral(key), adaptor_.positionsTable(),
            adaptor_.keyLiteral(from)}));
}

int GoLoopTables::copyPositionUndecided(std::uint64_t key, std::uint64_t from)
{
    // Only StopExpanding is taken from from; the copy starts undecided and not busy.
    return adaptor_.execute(fillStatement(
        "INSERT INTO %s(Hashkey, WinValue, IsDoing, IsRunningJob, StopExpanding, ParentCount) SELECT "
        "%s, 0, 0, 0, StopExpanding, 1 FROM %s WHERE Hashkey = %s;",
        {adaptor_.positionsTable(), adaptor_.keyLiteral(key), adaptor_.positionsTable(),
            adaptor_.keyLiteral(from)}));
}

int GoLoopTables::insertPosition(std::uint64_t key)
{
    // A new row, undecided and not busy, with one parent.
    return adaptor_.execute(
        fillStatement("INSERT INTO %s(Hashkey, WinValue, IsDoing, IsRunningJob, StopExpanding, ParentCount) "
                      "VALUES(%s, 0, 0, 0, 0, 1);",
            {adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

int GoLoopTables::reopenPosition(std::uint64_t key)
{
    // Clears the result and every flag and takes one parent away; for example, ParentCount 3
    // becomes 2.
    return adaptor_.execute(
        fillStatement("UPDATE %s SET WinValue = 0, IsDoing = 0, IsRunningJob = 0, "
                      "StopExpanding = 0, ParentCount = ParentCount - 1 WHERE Hashkey = %s;",
            {adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

int GoLoopTables::decrementParentCount(std::uint64_t key)
{
    return adaptor_.execute(fillStatement("UPDATE %s SET ParentCount = ParentCount - 1 WHERE Hashkey = %s;",
        {adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

int GoLoopTables::setWinValue(std::uint64_t key, int value)
{
    return adaptor_.execute(fillStatement("UPDATE %s SET WinValue = %d WHERE Hashkey = %s;",
        {adaptor_.positionsTable(), formatInt(value), adaptor_.keyLiteral(key)}));
}

int GoLoopTables::redirectMove(std::uint64_t from, std::uint64_t to, std::uint64_t newTo)
{
    // Only the edge's target changes; its counters stay as they were.
    return adaptor_.execute(
        fillStatement("UPDATE %s SET ToHashkey = %s WHERE FromHashkey = %s AND ToHashkey = %s;",
            {adaptor_.movesTable(), adaptor_.keyLiteral(newTo), adaptor_.keyLiteral(from),
                adaptor_.keyLiteral(to)}));
}

int GoLoopTables::redirectMoveWithoutJobs(std::uint64_t from, std::uint64_t to, std::uint64_t newTo)
{
    // Also withdraws the visits of its running jobs: MoveCount 10 with JobCount 3 becomes
    // MoveCount 7 with JobCount 0.
    return adaptor_.execute(fillStatement("UPDATE %s SET ToHashkey = %s, MoveCount = MoveCount - JobCount, "
                                          "JobCount = 0 WHERE FromHashkey = %s AND ToHashkey = %s;",
        {adaptor_.movesTable(), adaptor_.keyLiteral(newTo), adaptor_.keyLiteral(from),
            adaptor_.keyLiteral(to)}));
}

int GoLoopTables::copyMove(std::uint64_t from, std::uint64_t to, std::uint64_t newFrom, std::uint64_t newTo)
{
    const std::string columns = movesColumns();
    // The new edge copies from's columns with counts set as in redirectMoveWithoutJobs. It needs a
    // row for the edge (from, to), or nothing is inserted.
    return adaptor_.execute(
        fillStatement("INSERT INTO %s(FromHashkey, ToHashkey, %s, MoveCount, JobCount) SELECT "
                      "%s, %s, %s, MoveCount - JobCount, 0 FROM %s WHERE FromHashkey = %s AND "
                      "ToHashkey = %s;",
            {adaptor_.movesTable(), columns, adaptor_.keyLiteral(newFrom), adaptor_.keyLiteral(newTo),
                columns, adaptor_.movesTable(), adaptor_.keyLiteral(from), adaptor_.keyLiteral(to)}));
}

int GoLoopTables::copyMovesOut(std::uint64_t from, std::uint64_t newFrom, std::uint64_t skippedBase)
{
    const std::string columns = movesColumns();
    // Copies every edge out of from to newFrom, keeping the targets, except children whose
    // BaseHashkey is skippedBase. Because of the inner join, children with no GoPositions row are
    // not copied.
    return adaptor_.execute(
        fillStatement("INSERT INTO %s(FromHashkey, ToHashkey, %s, MoveCount, JobCount) SELECT "
                      "%s, ToHashkey, %s, MoveCount - JobCount, 0 FROM %s JOIN GoPositions ON "
                      "ToHashkey = Hashkey WHERE FromHashkey = %s AND BaseHashkey != %s;",
            {adaptor_.movesTable(), columns, adaptor_.keyLiteral(newFrom), columns, adaptor_.movesTable(),
                adaptor_.keyLiteral(from), adaptor_.keyLiteral(skippedBase)}));
}

std::vector<std::uint64_t> GoLoopTables::whiteWinningChildren(std::uint64_t key, bool recordsOnly)
{
    std::vector<std::uint64_t> children;
    // Children are kept when their positions row has WinValue 2 and they also have a GoPositions
    // row. recordsOnly adds a fixed condition that their GHIInfoForWinChildrenInJob is not empty.
    const std::string sql = fillStatement("SELECT ToHashkey FROM %s JOIN %s ON %s.Hashkey = ToHashkey JOIN "
                                          "GoPositions ON GoPositions.Hashkey = "
                                          "%s.Hashkey WHERE FromHashkey = %s AND WinValue = 2%s;",
        {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.positionsTable(),
            adaptor_.positionsTable(), adaptor_.keyLiteral(key),
            recordsOnly ? " AND GHIInfoForWinChildrenInJob <> ''" : ""});
    if (adaptor_.query(sql) == 0)
        while (adaptor_.fetchRow())
            children.push_back(adaptor_.getUInt64(0));
    adaptor_.freeResult();
    return children;
}

std::optional<std::uint64_t> GoLoopTables::firstParent(std::uint64_t key)
{
    std::optional<std::uint64_t> parent;
    // The parent whose edge has the lowest MoveId, which is the edge created first.
    if (adaptor_.query(
            fillStatement("SELECT FromHashkey FROM %s WHERE ToHashkey = %s ORDER BY MoveId ASC LIMIT 1;",
                {adaptor_.movesTable(), adaptor_.keyLiteral(key)}))
            == 0
        && adaptor_.fetchRow())
        parent = adaptor_.getUInt64(0);
    adaptor_.freeResult();
    return parent;
}

std::string GoLoopTables::diffAndRangePieceCounts(std::uint64_t key)
{
    return textOf(fillStatement("SELECT DiffAndRangeSumPieceCountList FROM GoPositions WHERE Hashkey = %s;",
        {adaptor_.keyLiteral(key)}));
}

int GoLoopTables::setPieceCounts(
    std::uint64_t key, const std::string& premise, const std::string& diffAndRange)
{
    // Both lists are written in one statement, so they change together.
    return adaptor_.execute(fillStatement("UPDATE GoPositions SET PremiseDiffAndSumPieceCountList = %s, "
                                          "DiffAndRangeSumPieceCountList = %s WHERE Hashkey = %s;",
        {adaptor_.quoteText(premise), adaptor_.quoteText(diffAndRange), adaptor_.keyLiteral(key)}));
}

std::string GoLoopTables::graphHistoryText(std::uint64_t key)
{
    // "" when the position has no GoPositions row.
    return textOf(fillStatement("SELECT GHIInfoForWinChildrenInJob FROM GoPositions WHERE Hashkey = %s;",
        {adaptor_.keyLiteral(key)}));
}
