/*
 * Wraps one sqlite3 statement handle in a unique pointer that finalises it. Every call on an
 * unprepared statement returns SQLITE_MISUSE or an empty value instead of reaching SQLite.
 */
#include "db/SQLiteStatement.h"

#include <sqlite3.h>

int SQLiteStatement::prepare(SQLiteConnection& connection, std::string_view sql)
{
    statement_.reset();
    if (!connection.isOpen())
        return SQLITE_MISUSE;
    sqlite3_stmt* raw = nullptr;
    int code
        = sqlite3_prepare_v2(connection.database(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    statement_.reset(raw);
    // A text holding no statement prepares as OK with a null handle, so it is reported as misuse.
    if (code == SQLITE_OK && !statement_)
        return SQLITE_MISUSE;
    return code;
}

void SQLiteStatement::reset()
{
    if (!statement_)
        return;
    sqlite3_reset(statement_.get());
    // Cleared bindings read as NULL on the next run unless they are bound again.
    sqlite3_clear_bindings(statement_.get());
}

int SQLiteStatement::bindInt(int index, std::int64_t value)
{
    return statement_ ? sqlite3_bind_int64(statement_.get(), index, value) : SQLITE_MISUSE;
}

int SQLiteStatement::bindText(int index, std::string_view text)
{
    if (!statement_)
        return SQLITE_MISUSE;
    // A null pointer would bind NULL; an empty text stays a text.
    const char* bytes = text.data() ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
    return sqlite3_bind_text64(statement_.get(), index, bytes, static_cast<sqlite3_uint64>(text.size()),
        SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SQLiteStatement::step()
{
    return statement_ ? sqlite3_step(statement_.get()) : SQLITE_MISUSE;
}

std::int64_t SQLiteStatement::columnInt(int column) const
{
    return statement_ ? sqlite3_column_int64(statement_.get(), column) : 0;
}

std::string SQLiteStatement::columnText(int column) const
{
    if (!statement_)
        return {};
    // The text is fetched before its byte count, and the count is used so that embedded zero bytes
    // are kept.
    const unsigned char* text = sqlite3_column_text(statement_.get(), column);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
        static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}
