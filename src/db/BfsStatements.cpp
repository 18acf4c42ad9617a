/*
 * Wraps the SQL that the search runs over the positions and moves tables of one DatabaseAdaptor.
 * Most methods fill the adaptor's table names into a statement, bind keys as parameters and run
 * it. Every query that is actually run is followed by freeResult, whether or not it succeeded. The
 * private helpers count, flags and parentMove read the first row of a query. Caller-supplied SQL
 * fragments, an order clause or a column list, are checked before they are spliced in.
 */
#include "db/BfsStatements.h"

#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/SqlIdentifier.h"
#include "db/SqlTemplate.h"

namespace {

// Appends each algorithm column to a column list, so "A, B" with fields x and y becomes "A, B, x,
// y".
std::string withFields(std::string columns, const AlgorithmFields& fields)
{
    for (const AlgorithmField& field : fields)
        columns += ", " + field.name;
    return columns;
}

} // namespace

BfsStatements::BfsStatements(DatabaseAdaptor& adaptor)
    : adaptor_(adaptor)
{
}

int BfsStatements::count(const std::string& sql, std::initializer_list<SqlValue> values)
{
    int value = 0;
    // Only a zero return from queryBound followed by a row gives a value. A failed query, no row
    // and a real zero all return 0.
    if (adaptor_.queryBound(sql, values) == 0 && adaptor_.fetchRow())
        value = adaptor_.getInt(0);
    adaptor_.freeResult();
    return value;
}

std::optional<BfsStatements::Flags> BfsStatements::flags(const std::string& sql, std::uint64_t key)
{
    std::optional<Flags> result;
    // Takes the two selected columns in the order the statement names them.
    if (adaptor_.queryBound(sql, {SqlValue::key(key)}) == 0 && adaptor_.fetchRow())
        result = Flags {adaptor_.getInt(0), adaptor_.getInt(1)};
    adaptor_.freeResult();
    return result;
}

std::optional<BfsStatements::ParentMove> BfsStatements::parentMove(
    const std::string& sql, std::span<const SqlValue> values)
{
    std::optional<ParentMove> result;
    if (adaptor_.queryBound(sql, values) == 0 && adaptor_.fetchRow())
        result = ParentMove {adaptor_.getUInt64(0), adaptor_.getInt(1)};
    adaptor_.freeResult();
    return result;
}

std::optional<BfsStatements::Child> BfsStatements::selectBestChild(
    std::uint64_t parent, const std::string& orderClause)
{
    // The clause is spliced into the SQL text, so anything isOrderClause rejects gives no child,
    // without running a query.
    if (!isOrderClause(orderClause))
        return std::nullopt;
    std::optional<Child> child;
    // Picks among children with WinValue 0 and IsDoing 0, by the caller's order, with MoveId
    // breaking ties. WinValue is filtered to 0, so the fourth Child field is set to 0.
    if (adaptor_.queryBound(
            fillStatement("SELECT ToHashkey, MoveValue, MoveCount FROM %s CROSS JOIN %s  WHERE FromHashkey "
                          "= ? AND WinValue = 0 AND Hashkey = ToHashkey AND IsDoing = 0 ORDER BY %s, "
                          "MoveId ASC LIMIT 1;",
                {adaptor_.movesTable(), adaptor_.positionsTable(), orderClause}),
            {SqlValue::key(parent)})
            == 0
        && adaptor_.fetchRow())
        child = Child {adaptor_.getUInt64(0), adaptor_.getInt(1), adaptor_.getInt(2), 0};
    adaptor_.freeResult();
    return child;
}

int BfsStatements::withdrawVisit(std::uint64_t from, std::uint64_t to)
{
    // Takes one back off the edge in both MoveCount and JobCount. The return value is whatever
    // executeBound reports.
    return adaptor_.executeBound(
        fillStatement("UPDATE %s SET MoveCount = MoveCount - 1, JobCount = JobCount - 1 WHERE "
                      "FromHashkey = ? AND ToHashkey = ?;",
            {adaptor_.movesTable()}),
        {SqlValue::key(from), SqlValue::key(to)});
}

bool BfsStatements::edgeExists(std::uint64_t from, std::uint64_t to)
{
    bool exists
        = adaptor_.queryBound(fillStatement("SELECT 1 FROM %s WHERE FromHashkey = ? AND ToHashkey = ?;",
                                  {adaptor_.movesTable()}),
              {SqlValue::key(from), SqlValue::key(to)})
            == 0
        && adaptor_.fetchRow();
    adaptor_.freeResult();
    return exists;
}

std::optional<BfsStatements::Flags> BfsStatements::busyFlags(std::uint64_t key)
{
    return flags(fillStatement("SELECT\tIsDoing, IsRunningJob FROM %s WHERE\tHashkey = ?;",
                     {adaptor_.positionsTable()}),
        key);
}

int BfsStatements::countSelectableChildren(std::uint64_t key)
{
    // Uses the same filter as selectBestChild, so a nonzero count means a valid order clause will
    // find a child.
    return count(
        fillStatement("SELECT\tCOUNT(1) FROM\t%s CROSS JOIN %s WHERE\tFromHashkey = ? AND WinValue = 0 AND "
                      "Hashkey = ToHashkey AND IsDoing = 0;",
            {adaptor_.movesTable(), adaptor_.positionsTable()}),
        {SqlValue::key(key)});
}

int BfsStatements::countUnsolvedChildren(std::uint64_t key)
{
    return count(fillStatement("SELECT\tCOUNT(1) FROM\t%s CROSS JOIN %s WHERE FromHashkey = ? AND WinValue "
                               "= 0 AND Hashkey = ToHashkey;",
                     {adaptor_.movesTable(), adaptor_.positionsTable()}),
        {SqlValue::key(key)});
}

int BfsStatements::setIsDoing(std::uint64_t key, int value)
{
    return adaptor_.executeBound(
        fillStatement("UPDATE %s SET IsDoing = ? WHERE Hashkey = ?;", {adaptor_.positionsTable()}),
        {SqlValue::integer(value), SqlValue::key(key)});
}

int BfsStatements::countChildren(std::uint64_t key)
{
    return count(fillStatement("SELECT COUNT(1) FROM %s WHERE FromHashkey = ?;", {adaptor_.movesTable()}),
        {SqlValue::key(key)});
}

std::vector<std::uint64_t> BfsStatements::parentsOf(std::uint64_t key)
{
    std::vector<std::uint64_t> parents;
    if (adaptor_.queryBound(
            fillStatement("SELECT FromHashkey FROM %s WHERE ToHashkey = ?;", {adaptor_.movesTable()}),
            {SqlValue::key(key)})
        == 0) {
        // Collects every parent row. A failed query gives an empty list, the same as a position
        // with no parents.
        while (adaptor_.fetchRow())
            parents.push_back(adaptor_.getUInt64(0));
    }
    adaptor_.freeResult();
    return parents;
}

int BfsStatements::countChildrenValuedOtherThan(std::uint64_t key, int winValue)
{
    return count(
        fillStatement(
            "SELECT COUNT(1) FROM %s JOIN %s ON ToHashkey = Hashkey WHERE FromHashkey = ? AND WinValue != ?;",
            {adaptor_.movesTable(), adaptor_.positionsTable()}),
        {SqlValue::key(key), SqlValue::integer(winValue)});
}

std::optional<BfsStatements::ParentMove> BfsStatements::moveFromParent(
    std::uint64_t child, std::uint64_t parent)
{
    // Reads only the one edge from that parent; no row gives nothing.
    return parentMove(
        fillStatement("SELECT FromHashkey, MoveValue FROM %s WHERE ToHashkey = ? AND FromHashkey = ?;",
            {adaptor_.movesTable()}),
        std::vector {SqlValue::key(child), SqlValue::key(parent)});
}

std::optional<BfsStatements::ParentMove> BfsStatements::bestOtherParent(
    std::uint64_t child, const std::vector<std::uint64_t>& skip)
{
    // The child key binds first, then one "?" per skipped key in the same order: skipping a and b
    // gives "?,?" and the values child, a, b.
    std::vector<SqlValue> values {SqlValue::key(child)};
    std::string marks;
    for (std::uint64_t key : skip) {
        marks += marks.empty() ? "?" : ",?";
        values.push_back(SqlValue::key(key));
    }
    // "NOT IN()" is not valid MySQL; with nothing to skip the condition goes.
    if (marks.empty())
        return parentMove(
            fillStatement("SELECT FromHashkey, MoveValue FROM %s JOIN %s ON FromHashkey = Hashkey WHERE "
                          "ToHashkey = ? ORDER BY WinValue ASC, MoveCount DESC, MoveId ASC LIMIT 1",
                {adaptor_.movesTable(), adaptor_.positionsTable()}),
            values);
    // Prefers the parent with the lowest WinValue, then the edge with the highest MoveCount, then
    // the earliest MoveId.
    return parentMove(
        fillStatement("SELECT FromHashkey, MoveValue FROM %s JOIN %s ON FromHashkey = Hashkey WHERE "
                      "ToHashkey = ? AND FromHashkey NOT IN(%s) ORDER BY WinValue ASC, MoveCount DESC, "
                      "MoveId ASC LIMIT 1",
            {adaptor_.movesTable(), adaptor_.positionsTable(), marks}),
        values);
}

std::optional<BfsStatements::Flags> BfsStatements::stopAndRunningFlags(std::uint64_t key)
{
    return flags(fillStatement("SELECT\tStopExpanding, IsRunningJob FROM %s WHERE Hashkey = ?;",
                     {adaptor_.positionsTable()}),
        key);
}

int BfsStatements::countChildrenNotLostForMover(std::uint64_t key)
{
    // 2 - IsWhiteMove is computed per joined row, so IsWhiteMove 1 excludes WinValue 1 and
    // IsWhiteMove 0 excludes WinValue 2.
    return count(fillStatement("SELECT\tCOUNT(1) FROM\t%s JOIN %s ON ToHashkey = Hashkey WHERE\tFromHashkey "
                               "= ? AND WinValue != 2 - "
                               "IsWhiteMove;",
                     {adaptor_.movesTable(), adaptor_.positionsTable()}),
        {SqlValue::key(key)});
}

std::vector<BfsStatements::Child> BfsStatements::childrenForEditor(std::uint64_t key)
{
    std::vector<Child> children;
    const std::string& moves = adaptor_.movesTable();
    // FromHashkey and MoveId are qualified with the moves table name, which fills the third and
    // fourth %s. Children come in MoveId order, with their WinValue.
    if (adaptor_.queryBound(
            fillStatement("SELECT ToHashkey, MoveValue, MoveCount, WinValue FROM %s JOIN %s ON "
                          "ToHashkey = Hashkey WHERE %s.FromHashkey = ? ORDER BY %s.MoveId ASC;",
                {moves, adaptor_.positionsTable(), moves, moves}),
            {SqlValue::key(key)})
        == 0) {
        while (adaptor_.fetchRow())
            children.push_back(
                Child {adaptor_.getUInt64(0), adaptor_.getInt(1), adaptor_.getInt(2), adaptor_.getInt(3)});
    }
    adaptor_.freeResult();
    return children;
}

std::optional<BfsStatements::ChildCounts> BfsStatements::childCounts(std::uint64_t key)
{
    std::optional<ChildCounts> counts;
    // Gets all three counts in one query: every child, those with WinValue 0 and IsDoing 0, and
    // those with WinValue 0.
    if (adaptor_.queryBound(
            fillStatement("SELECT COUNT(1), SUM(CASE WHEN WinValue = 0 AND IsDoing = 0 THEN 1 ELSE 0 END), "
                          "SUM(CASE WHEN WinValue = 0 THEN 1 ELSE 0 END) FROM %s JOIN %s ON ToHashkey = "
                          "Hashkey WHERE FromHashkey = ?;",
                {adaptor_.movesTable(), adaptor_.positionsTable()}),
            {SqlValue::key(key)})
            == 0
        && adaptor_.fetchRow())
        counts = ChildCounts {adaptor_.getInt(0), adaptor_.getInt(1), adaptor_.getInt(2)};
    adaptor_.freeResult();
    return counts;
}

std::vector<std::vector<std::pair<std::string, std::string>>> BfsStatements::childStatistics(
    std::uint64_t key, const std::string& columns)
{
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;
    // The column list is spliced into the SQL, so one that isColumnList rejects gives an empty
    // result without running a query.
    if (!isColumnList(columns))
        return rows;
    if (adaptor_.queryBound(
            fillStatement(
                "SELECT %s FROM %s JOIN %s ON ToHashkey = Hashkey WHERE FromHashkey = ? ORDER BY MoveId ASC;",
                {columns, adaptor_.movesTable(), adaptor_.positionsTable()}),
            {SqlValue::key(key)})
        == 0) {
        while (adaptor_.fetchRow()) {
            std::vector<std::pair<std::string, std::string>> row;
            // Each row pairs every returned column's name with its value as text, so the row shape
            // follows the column list, such as the one from childStatisticsColumns.
            for (int i = 0; i < adaptor_.getFieldCount(); ++i)
                row.emplace_back(adaptor_.getFieldName(i), adaptor_.getString(i));
            rows.push_back(std::move(row));
        }
    }
    adaptor_.freeResult();
    return rows;
}

int BfsStatements::parentCount(std::uint64_t key)
{
    // Reuses count to read the ParentCount column, so a missing position also reads as 0.
    return count(fillStatement("SELECT ParentCount FROM %s WHERE Hashkey = ?;", {adaptor_.positionsTable()}),
        {SqlValue::key(key)});
}

bool BfsStatements::clearBusyFlags()
{
    int positions = adaptor_.execute(
        fillStatement("UPDATE %s SET IsDoing = 0, IsRunningJob = 0;", {adaptor_.positionsTable()}));
    // Runs even when the first update fails. Subtracting JobCount removes the part of MoveCount
    // still counted in JobCount, so MoveCount 5 with JobCount 2 becomes 3 with 0.
    int moves = adaptor_.execute(fillStatement(
        "UPDATE %s SET MoveCount = MoveCount - JobCount, JobCount = 0;", {adaptor_.movesTable()}));
    // True only when both updates return 0.
    return positions == 0 && moves == 0;
}

std::string BfsStatements::childStatisticsColumns(const AlgorithmFields& fields)
{
    // Lists the fixed columns childStatistics can read, with ToHashkey first, followed by the
    // algorithm columns.
    return withFields(
        "ToHashkey, MoveCount, JobCount, WinValue, IsDoing, IsRunningJob, StopExpanding", fields);
}

std::string BfsStatements::edgeStatisticsColumns(const AlgorithmFields& fields)
{
    // The same columns without ToHashkey.
    return withFields("MoveCount, JobCount, WinValue, IsDoing, IsRunningJob, StopExpanding", fields);
}
