#include "db/BfsStatements.h"

#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "db/SqlIdentifier.h"
#include "db/SqlTemplate.h"

namespace {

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

int BfsStatements::count(const std::string& sql)
{
    int value = 0;
    if (adaptor_.query(sql) == 0 && adaptor_.fetchRow())
        value = adaptor_.getInt(0);
    adaptor_.freeResult();
    return value;
}

std::optional<BfsStatements::Flags> BfsStatements::flags(const std::string& sql)
{
    std::optional<Flags> result;
    if (adaptor_.query(sql) == 0 && adaptor_.fetchRow())
        result = Flags {adaptor_.getInt(0), adaptor_.getInt(1)};
    adaptor_.freeResult();
    return result;
}

std::optional<BfsStatements::ParentMove> BfsStatements::parentMove(const std::string& sql)
{
    std::optional<ParentMove> result;
    if (adaptor_.query(sql) == 0 && adaptor_.fetchRow())
        result = ParentMove {adaptor_.getUInt64(0), adaptor_.getInt(1)};
    adaptor_.freeResult();
    return result;
}

std::optional<BfsStatements::Child> BfsStatements::selectBestChild(
    std::uint64_t parent, const std::string& orderClause)
{
    if (!isOrderClause(orderClause))
        return std::nullopt;
    std::optional<Child> child;
    if (adaptor_.query(
            fillStatement("SELECT ToHashkey, MoveValue, MoveCount FROM %s CROSS JOIN %s  WHERE FromHashkey "
                          "= %s AND WinValue = 0 AND Hashkey = ToHashkey AND IsDoing = 0 ORDER BY %s, "
                          "MoveId ASC LIMIT 1;",
                {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(parent), orderClause}))
            == 0
        && adaptor_.fetchRow())
        child = Child {adaptor_.getUInt64(0), adaptor_.getInt(1), adaptor_.getInt(2), 0};
    adaptor_.freeResult();
    return child;
}

int BfsStatements::withdrawVisit(std::uint64_t from, std::uint64_t to)
{
    return adaptor_.execute(
        fillStatement("UPDATE %s SET MoveCount = MoveCount - 1, JobCount = JobCount - 1 WHERE "
                      "FromHashkey = %s AND ToHashkey = %s;",
            {adaptor_.movesTable(), adaptor_.keyLiteral(from), adaptor_.keyLiteral(to)}));
}

bool BfsStatements::edgeExists(std::uint64_t from, std::uint64_t to)
{
    bool exists = adaptor_.query(fillStatement("SELECT 1 FROM %s WHERE FromHashkey = %s AND ToHashkey = %s;",
                      {adaptor_.movesTable(), adaptor_.keyLiteral(from), adaptor_.keyLiteral(to)}))
            == 0
        && adaptor_.fetchRow();
    adaptor_.freeResult();
    return exists;
}

std::optional<BfsStatements::Flags> BfsStatements::busyFlags(std::uint64_t key)
{
    return flags(fillStatement("SELECT\tIsDoing, IsRunningJob FROM %s WHERE\tHashkey = %s;",
        {adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

int BfsStatements::countSelectableChildren(std::uint64_t key)
{
    return count(
        fillStatement("SELECT\tCOUNT(1) FROM\t%s CROSS JOIN %s WHERE\tFromHashkey = %s AND WinValue = 0 AND "
                      "Hashkey = ToHashkey AND IsDoing = 0;",
            {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

int BfsStatements::countUnsolvedChildren(std::uint64_t key)
{
    return count(fillStatement("SELECT\tCOUNT(1) FROM\t%s CROSS JOIN %s WHERE FromHashkey = %s AND WinValue "
                               "= 0 AND Hashkey = ToHashkey;",
        {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

int BfsStatements::setIsDoing(std::uint64_t key, int value)
{
    return adaptor_.execute(fillStatement("UPDATE %s SET IsDoing = %d WHERE Hashkey = %s;",
        {adaptor_.positionsTable(), formatInt(value), adaptor_.keyLiteral(key)}));
}

int BfsStatements::countChildren(std::uint64_t key)
{
    return count(fillStatement("SELECT COUNT(1) FROM %s WHERE FromHashkey = %s;",
        {adaptor_.movesTable(), adaptor_.keyLiteral(key)}));
}

std::vector<std::uint64_t> BfsStatements::parentsOf(std::uint64_t key)
{
    std::vector<std::uint64_t> parents;
    if (adaptor_.query(fillStatement("SELECT FromHashkey FROM %s WHERE ToHashkey = %s;",
            {adaptor_.movesTable(), adaptor_.keyLiteral(key)}))
        == 0) {
        while (adaptor_.fetchRow())
            parents.push_back(adaptor_.getUInt64(0));
    }
    adaptor_.freeResult();
    return parents;
}

int BfsStatements::countChildrenValuedOtherThan(std::uint64_t key, int winValue)
{
    return count(fillStatement(
        "SELECT COUNT(1) FROM %s JOIN %s ON ToHashkey = Hashkey WHERE FromHashkey = %s AND WinValue != %d;",
        {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(key), formatInt(winValue)}));
}

std::optional<BfsStatements::ParentMove> BfsStatements::moveFromParent(
    std::uint64_t child, std::uint64_t parent)
{
    return parentMove(
        fillStatement("SELECT FromHashkey, MoveValue FROM %s WHERE ToHashkey = %s AND FromHashkey = %s;",
            {adaptor_.movesTable(), adaptor_.keyLiteral(child), adaptor_.keyLiteral(parent)}));
}

std::optional<BfsStatements::ParentMove> BfsStatements::bestOtherParent(
    std::uint64_t child, const std::vector<std::uint64_t>& skip)
{
    std::string list;
    for (std::uint64_t key : skip)
        list += (list.empty() ? "" : ",") + adaptor_.keyLiteral(key);
    // "NOT IN()" is not valid MySQL; with nothing to skip the condition goes.
    if (list.empty())
        return parentMove(
            fillStatement("SELECT FromHashkey, MoveValue FROM %s JOIN %s ON FromHashkey = Hashkey WHERE "
                          "ToHashkey = %s ORDER BY WinValue ASC, MoveCount DESC, MoveId ASC LIMIT 1",
                {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(child)}));
    return parentMove(
        fillStatement("SELECT FromHashkey, MoveValue FROM %s JOIN %s ON FromHashkey = Hashkey WHERE "
                      "ToHashkey = %s AND FromHashkey NOT IN(%s) ORDER BY WinValue ASC, MoveCount DESC, "
                      "MoveId ASC LIMIT 1",
            {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(child), list}));
}

std::optional<BfsStatements::Flags> BfsStatements::stopAndRunningFlags(std::uint64_t key)
{
    return flags(fillStatement("SELECT\tStopExpanding, IsRunningJob FROM %s WHERE Hashkey = %s;",
        {adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

int BfsStatements::countChildrenNotLostForMover(std::uint64_t key)
{
    return count(fillStatement("SELECT\tCOUNT(1) FROM\t%s JOIN %s ON ToHashkey = Hashkey WHERE\tFromHashkey "
                               "= %s AND WinValue != 2 - "
                               "IsWhiteMove;",
        {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

std::vector<BfsStatements::Child> BfsStatements::childrenForEditor(std::uint64_t key)
{
    std::vector<Child> children;
    const std::string& moves = adaptor_.movesTable();
    if (adaptor_.query(fillStatement("SELECT ToHashkey, MoveValue, MoveCount, WinValue FROM %s JOIN %s ON "
                                     "ToHashkey = Hashkey WHERE %s.FromHashkey = %s ORDER BY %s.MoveId ASC;",
            {moves, adaptor_.positionsTable(), moves, adaptor_.keyLiteral(key), moves}))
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
    if (adaptor_.query(
            fillStatement("SELECT COUNT(1), SUM(CASE WHEN WinValue = 0 AND IsDoing = 0 THEN 1 ELSE 0 END), "
                          "SUM(CASE WHEN WinValue = 0 THEN 1 ELSE 0 END) FROM %s JOIN %s ON ToHashkey = "
                          "Hashkey WHERE FromHashkey = %s;",
                {adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(key)}))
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
    if (!isColumnList(columns))
        return rows;
    if (adaptor_.query(fillStatement(
            "SELECT %s FROM %s JOIN %s ON ToHashkey = Hashkey WHERE FromHashkey = %s ORDER BY MoveId ASC;",
            {columns, adaptor_.movesTable(), adaptor_.positionsTable(), adaptor_.keyLiteral(key)}))
        == 0) {
        while (adaptor_.fetchRow()) {
            std::vector<std::pair<std::string, std::string>> row;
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
    return count(fillStatement("SELECT ParentCount FROM %s WHERE Hashkey = %s;",
        {adaptor_.positionsTable(), adaptor_.keyLiteral(key)}));
}

bool BfsStatements::clearBusyFlags()
{
    int positions = adaptor_.execute(
        fillStatement("UPDATE %s SET IsDoing = 0, IsRunningJob = 0;", {adaptor_.positionsTable()}));
    int moves = adaptor_.execute(fillStatement(
        "UPDATE %s SET MoveCount = MoveCount - JobCount, JobCount = 0;", {adaptor_.movesTable()}));
    return positions == 0 && moves == 0;
}

std::string BfsStatements::childStatisticsColumns(const AlgorithmFields& fields)
{
    return withFields(
        "ToHashkey, MoveCount, JobCount, WinValue, IsDoing, IsRunningJob, StopExpanding", fields);
}

std::string BfsStatements::edgeStatisticsColumns(const AlgorithmFields& fields)
{
    return withFields("MoveCount, JobCount, WinValue, IsDoing, IsRunningJob, StopExpanding", fields);
}
