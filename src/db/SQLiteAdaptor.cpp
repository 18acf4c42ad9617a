/*
 * Adapts a SQLite database file to the DatabaseAdaptor interface. There are three kinds of
 * statement. "PREPARE_STATEMENT" text is prepared and kept under a procedure name, and "CALL" text
 * binds typed arguments to that kept statement. All other text is run directly or prepared for
 * reading. Bound statements pass keys as decimal text through boundTexts_. connection_ holds the
 * current statement that fetchRow steps, and the column getters read from it. lastCode_ keeps the
 * most recent result code and is returned again while no database is open.
 */
#include "db/SQLiteAdaptor.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"

#include <charconv>
#include <limits>
#include <sqlite3.h>

// Only the file name is used; the user, password, database and port parameters of the common
// interface are ignored.
int SQLiteAdaptor::connect(
    const std::string& file, const std::string&, const std::string&, const std::string&, int)
{
    disconnect();
    lastCode_ = connection_.open(file);
    return lastCode_;
}

void SQLiteAdaptor::disconnect()
{
    connection_.close();
}

int SQLiteAdaptor::defineProcedure(const std::string& sql)
{
    std::optional<ProcedureDefinition> definition = parseProcedureDefinition(sql);
    if (!definition)
        return SQLITE_ERROR;
    sqlite3_stmt* raw = nullptr;
    // Empty or comment-only SQL prepares without error but gives no statement; that case is
    // refused by the null check below.
    int code = sqlite3_prepare_v2(connection_.database(), definition->sql.c_str(),
        static_cast<int>(definition->sql.size()), &raw, nullptr);
    SQLiteStatementPtr statement(raw);
    if (code != SQLITE_OK)
        return code;
    if (!statement)
        return SQLITE_ERROR;
    // The prepared statement and its parameter types are assigned under the procedure's name,
    // where CALL finds them.
    connection_.procedures()[definition->name] = SQLiteConnection::Procedure {
        std::move(definition->sql), std::move(statement), std::move(definition->types)};
    return SQLITE_OK;
}

int SQLiteAdaptor::bindCall(const std::string& sql)
{
    std::optional<ProcedureCall> call = parseProcedureCall(sql);
    if (!call)
        return SQLITE_ERROR;
    auto found = connection_.procedures().find(call->name);
    if (found == connection_.procedures().end()) {
        debugConsole() << "SQLite: no procedure named \"" << call->name << "\"\r\n";
        return SQLITE_ERROR;
    }
    SQLiteConnection::Procedure& procedure = found->second;
    sqlite3_stmt* statement = procedure.statement.get();
    // Reset and cleared bindings keep values from a previous call out of this one.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Too few arguments give SQLITE_RANGE; arguments beyond the declared types are ignored.
    if (call->arguments.size() < procedure.types.size())
        return SQLITE_RANGE;
    for (std::size_t i = 0; i < procedure.types.size(); ++i) {
        const std::string& argument = call->arguments[i];
        int index = static_cast<int>(i) + 1;
        int code = SQLITE_OK;
        switch (procedure.types[i]) {
        case ParameterType::Int: {
            std::optional<std::int64_t> value = parseInt(argument);
            // Int arguments must fit in 32 bits although they are bound as 64-bit values, so
            // "3000000000" gives SQLITE_MISMATCH.
            if (!value || *value < std::numeric_limits<std::int32_t>::min()
                || *value > std::numeric_limits<std::int32_t>::max())
                return SQLITE_MISMATCH;
            code = sqlite3_bind_int64(statement, index, *value);
            break;
        }
        case ParameterType::Double: {
            std::optional<double> value = parseDouble(argument);
            if (!value)
                return SQLITE_MISMATCH;
            code = sqlite3_bind_double(statement, index, *value);
            break;
        }
        case ParameterType::Text:
            // SQLITE_TRANSIENT makes SQLite copy the text, because the parsed call and its
            // arguments are gone when this method returns.
            code = sqlite3_bind_text(
                statement, index, argument.data(), static_cast<int>(argument.size()), SQLITE_TRANSIENT);
            break;
        }
        if (code != SQLITE_OK)
            return code;
    }
    // The kept statement becomes the current one, so that execute steps it or fetchRow reads its
    // rows.
    connection_.borrowStatement(statement);
    return SQLITE_OK;
}

int SQLiteAdaptor::execute(const std::string& sql)
{
    affectedRows_ = 0;
    // Without an open database, the code of the last failure (such as a failed open) is returned
    // again.
    if (!connection_.isOpen())
        return lastCode_;
    countStatement();
    connection_.releaseCurrent();
    lastCode_ = SQLITE_OK;
    std::string_view word = firstWord(sql);
    int code = SQLITE_OK;
    if (word == "CALL") {
        code = bindCall(sql);
        if (code == SQLITE_OK) {
            // A CALL is stepped once; SQLITE_ROW counts as success, and any rows it returns are
            // dropped when the statement is released.
            code = sqlite3_step(connection_.current());
            if (code == SQLITE_ROW || code == SQLITE_DONE)
                code = SQLITE_OK;
            connection_.releaseCurrent();
        }
    } else if (word == "PREPARE_STATEMENT") {
        code = defineProcedure(sql);
    } else {
        // sqlite3_exec runs every statement in the text one after another, unlike query, which
        // prepares only the first.
        code = sqlite3_exec(connection_.database(), sql.c_str(), nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK)
        affectedRows_ = static_cast<std::uint64_t>(sqlite3_changes64(connection_.database()));
    lastCode_ = code;
    return code;
}

int SQLiteAdaptor::bindValues(sqlite3_stmt* statement, std::span<const SqlValue> values)
{
    // The placeholder count must equal the number of values exactly, so a missing or extra value
    // gives SQLITE_RANGE.
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != values.size())
        return SQLITE_RANGE;
    // Every text goes into boundTexts_, which stays as it is until the next
    // statement is bound: the statement runs on its texts without copies.
    // Room for all of them first, so that appending never moves them.
    constexpr std::size_t kKeyDigits = 20;
    // 20 characters hold the largest 64-bit unsigned key, 18446744073709551615, so to_chars never
    // runs out of room.
    std::size_t room = 0;
    for (const SqlValue& value : values)
        room += value.kind() == SqlValue::Kind::Key ? kKeyDigits : value.textValue().size();
    boundTexts_.clear();
    boundTexts_.reserve(room);
    int index = 0;
    for (const SqlValue& value : values) {
        ++index;
        int code = SQLITE_OK;
        if (value.kind() == SqlValue::Kind::Integer) {
            code = sqlite3_bind_int64(statement, index, value.integerValue());
        } else {
            const std::size_t start = boundTexts_.size();
            if (value.kind() == SqlValue::Kind::Key) {
                // The key columns hold decimal texts.
                char digits[kKeyDigits];
                const auto end = std::to_chars(digits, digits + sizeof digits, value.keyValue()).ptr;
                boundTexts_.append(digits, end);
            } else {
                boundTexts_ += value.textValue();
            }
            // SQLITE_STATIC relies on boundTexts_ keeping these bytes unchanged until the next
            // bindValues call.
            code = sqlite3_bind_text(statement, index, boundTexts_.data() + start,
                static_cast<int>(boundTexts_.size() - start), SQLITE_STATIC);
        }
        if (code != SQLITE_OK)
            return code;
    }
    return SQLITE_OK;
}

int SQLiteAdaptor::runBound(const std::string& sql, std::span<const SqlValue> values, bool returnsRows)
{
    affectedRows_ = 0;
    if (!connection_.isOpen())
        return lastCode_;
    countStatement();
    int code = SQLITE_OK;
    // keptStatement prepares the SQL or returns an earlier one and reports a failure in code; with
    // no statement, code is returned as it is.
    sqlite3_stmt* statement = connection_.keptStatement(sql, code);
    if (statement) {
        connection_.borrowStatement(statement);
        code = bindValues(statement, values);
    }
    if (statement && code == SQLITE_OK && !returnsRows) {
        // A statement that is not meant to return rows is stepped to its end, and any rows it
        // yields are discarded.
        do
            code = sqlite3_step(statement);
        while (code == SQLITE_ROW);
        if (code == SQLITE_DONE) {
            code = SQLITE_OK;
            affectedRows_ = static_cast<std::uint64_t>(sqlite3_changes64(connection_.database()));
        }
    }
    // A statement that returns rows stays current for fetchRow; failures and finished writes are
    // released now.
    if (code != SQLITE_OK || !returnsRows)
        connection_.releaseCurrent();
    lastCode_ = code;
    return code;
}

int SQLiteAdaptor::query(const std::string& sql)
{
    if (!connection_.isOpen())
        return lastCode_;
    countStatement();
    connection_.releaseCurrent();
    lastCode_ = SQLITE_OK;
    // A CALL is only bound here; its rows are then read with fetchRow.
    if (firstWord(sql) == "CALL")
        return bindCall(sql);
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(
        connection_.database(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
    SQLiteStatementPtr statement(raw);
    // Only the first statement in the text is prepared. SQL that prepares to nothing leaves no
    // current statement, so fetchRow returns false.
    if (code == SQLITE_OK && statement)
        connection_.setOwnedStatement(std::move(statement));
    return code;
}

bool SQLiteAdaptor::fetchRow()
{
    if (!connection_.current())
        return false;
    // The step result is kept in lastCode_, so SQLITE_DONE after the last row or a step error can
    // still be read afterwards.
    lastCode_ = sqlite3_step(connection_.current());
    return lastCode_ == SQLITE_ROW;
}

bool SQLiteAdaptor::hasColumn(int column) const
{
    return connection_.current() && column >= 0 && column < sqlite3_column_count(connection_.current());
}

int SQLiteAdaptor::getFieldCount() const
{
    return connection_.current() ? sqlite3_column_count(connection_.current()) : 0;
}

std::string SQLiteAdaptor::getFieldName(int column) const
{
    if (!hasColumn(column))
        return {};
    const char* name = sqlite3_column_name(connection_.current(), column);
    return name ? std::string(name) : std::string();
}

std::int32_t SQLiteAdaptor::getInt(int column) const
{
    return hasColumn(column) ? sqlite3_column_int(connection_.current(), column) : 0;
}

std::int64_t SQLiteAdaptor::getInt64(int column) const
{
    return hasColumn(column) ? sqlite3_column_int64(connection_.current(), column) : 0;
}

std::uint64_t SQLiteAdaptor::getUInt64(int column) const
{
    // Keys are stored as decimal text (see bindValues), and their values can exceed the signed
    // 64-bit range, so they are parsed from text rather than read with sqlite3_column_int64.
    if (isNull(column))
        return 0;
    const std::string_view text = columnText(column);
    std::optional<std::uint64_t> value = parseUnsigned(text);
    if (!value)
        debugConsole() << "SQLite column " << column << " is not an unsigned number: \"" << std::string(text)
                       << "\"\r\n";
    return value.value_or(0);
}

double SQLiteAdaptor::getDouble(int column) const
{
    return hasColumn(column) ? sqlite3_column_double(connection_.current(), column) : 0.0;
}

std::string_view SQLiteAdaptor::columnText(int column) const
{
    if (!hasColumn(column))
        return {};
    // sqlite3_column_text is called before sqlite3_column_bytes so that the length matches the
    // converted text. The view is valid only until the statement is stepped or released.
    const unsigned char* text = sqlite3_column_text(connection_.current(), column);
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text),
        static_cast<std::size_t>(sqlite3_column_bytes(connection_.current(), column))};
}

std::string SQLiteAdaptor::getString(int column) const
{
    return std::string(columnText(column));
}

void SQLiteAdaptor::freeResult()
{
    connection_.releaseCurrent();
}

bool SQLiteAdaptor::isNull(int column) const
{
    // A column outside the current row, or no current statement at all, also counts as NULL.
    return !hasColumn(column) || sqlite3_column_type(connection_.current(), column) == SQLITE_NULL;
}

std::string SQLiteAdaptor::quoteText(std::string_view text) const
{
    std::string quoted = "'";
    for (char c : text) {
        // Single quotes are doubled: it's becomes 'it''s'.
        if (c == '\'')
            quoted += '\'';
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string SQLiteAdaptor::keyLiteral(std::uint64_t key) const
{
    // Unlike MySQL, the key is given as a quoted text literal, to match the decimal texts that the
    // key columns hold.
    return "'" + formatUnsigned(key) + "'";
}

bool SQLiteAdaptor::isDuplicateKey(int code) const
{
    return code == SQLITE_CONSTRAINT;
}
