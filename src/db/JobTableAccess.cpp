/*
 * Row reads and writes on the job-level tables of one adaptor. Each method first checks any column
 * names it is given, then builds the statement text with fillStatement from the adaptor's current
 * table names. Keys and values are passed separately as SqlValue parameters to executeBound or
 * queryBound. The read methods use only the first row of the result and free the result on every
 * path, so the adaptor is ready for its next statement.
 */
#include "db/JobTableAccess.h"

#include "db/DatabaseAdaptor.h"
#include "db/SqlIdentifier.h"
#include "db/SqlTemplate.h"

JobTableAccess::JobTableAccess(DatabaseAdaptor& adaptor)
    : adaptor_(adaptor)
{
}

bool JobTableAccess::insertPosition(std::uint64_t key)
{
    // Only code 0 counts as written; a duplicate position gives the adaptor's duplicate-key code
    // and so false.
    return adaptor_.executeBound(
               fillStatement("INSERT INTO %s(Hashkey) VALUES(?);", {adaptor_.positionsTable()}),
               {SqlValue::key(key)})
        == 0;
}

int JobTableAccess::insertMove(std::uint64_t from, std::uint64_t to, bool isWhite, int moveValue)
{
    return adaptor_.executeBound(
        fillStatement("INSERT INTO %s(FromHashkey, ToHashkey, IsWhiteMove, MoveValue) VALUES(?, ?, ?, ?);",
            {adaptor_.movesTable()}),
        {SqlValue::key(from), SqlValue::key(to), SqlValue::integer(isWhite ? 1 : 0),
            SqlValue::integer(moveValue)});
}

bool JobTableAccess::setPositionField(std::uint64_t key, const std::string& column, int value)
{
    // Column names cannot be bound as parameters and go into the statement text, so anything that
    // is not a plain identifier is refused before a statement is built.
    if (!isSqlIdentifier(column))
        return false;
    return adaptor_.executeBound(
               fillStatement("UPDATE %s SET %s = ? WHERE Hashkey = ?;", {adaptor_.positionsTable(), column}),
               {SqlValue::integer(value), SqlValue::key(key)})
        == 0;
}

int JobTableAccess::getPositionField(std::uint64_t key, const std::string& column)
{
    if (!isSqlIdentifier(column))
        return 0;
    int value = 0;
    // When the query fails or finds no row, value stays 0, so a stored 0 and a missing position
    // read the same.
    if (adaptor_.queryBound(
            fillStatement("SELECT %s FROM %s WHERE Hashkey = ?;", {column, adaptor_.positionsTable()}),
            {SqlValue::key(key)})
            == 0
        && adaptor_.fetchRow())
        value = adaptor_.getInt(0);
    adaptor_.freeResult();
    return value;
}

std::vector<std::pair<std::string, std::string>> JobTableAccess::getEdgeFields(
    std::uint64_t from, std::uint64_t to, const std::string& columns)
{
    std::vector<std::pair<std::string, std::string>> fields;
    if (!columns.empty() && !isColumnList(columns))
        return fields;
    // An empty list selects "*", which returns the columns of both the moves and the positions
    // table. Because of the inner join, an edge whose child position has no row returns nothing.
    // Every value is read as text.
    if (adaptor_.queryBound(
            fillStatement(
                "SELECT %s FROM %s JOIN %s ON ToHashkey = Hashkey WHERE FromHashkey = ? AND ToHashkey = ?;",
                {columns.empty() ? std::string("*") : columns, adaptor_.movesTable(),
                    adaptor_.positionsTable()}),
            {SqlValue::key(from), SqlValue::key(to)})
            == 0
        && adaptor_.fetchRow()) {
        for (int i = 0; i < adaptor_.getFieldCount(); ++i)
            fields.emplace_back(adaptor_.getFieldName(i), adaptor_.getString(i));
    }
    adaptor_.freeResult();
    return fields;
}
