#pragma once

#include "db/SQLiteConnection.h"

#include <cstdint>
#include <string>
#include <string_view>

// A statement with "?" parameters, prepared once on an open connection and
// run any number of times with its values bound by position (from 1), so
// that texts reach the database as values, never as SQL. Results are SQLite
// result codes. The statement must be released (or destroyed) before its
// connection is closed.
class SQLiteStatement {
public:
    SQLiteStatement() = default;

    int prepare(SQLiteConnection& connection, std::string_view sql);
    bool isPrepared() const { return statement_ != nullptr; }
    void release() { statement_.reset(); }

    // Makes the statement ready to be run again; bindings are cleared.
    void reset();
    int bindInt(int index, std::int64_t value);
    int bindText(int index, std::string_view text);
    // SQLITE_ROW while rows come, SQLITE_DONE at the end, an error code otherwise.
    int step();

    // Columns of the current row, 0-based; "" or 0 for a NULL column.
    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;

private:
    SQLiteStatementPtr statement_;
};
