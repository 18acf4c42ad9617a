/*
 * Wraps one handle of the MySQL C client library together with the stored result of its last
 * statement. A process-wide count of open handles starts the library for the first handle and ends
 * it after the last. open and close keep that count balanced on every path. send reads all pending
 * result sets before the next statement, and the row getters read from the current row of the
 * stored result.
 */
#include "db/MySqlConnection.h"

#include <errmsg.h>
#include <mysql.h>

namespace {

// Open connections of the process; the library runs while it is above 0.
int openConnections = 0;

void retainLibrary()
{
    // Only the first open connection starts the library.
    if (openConnections++ == 0)
        mysql_library_init(0, nullptr, nullptr);
}

void releaseLibrary()
{
    // The library is ended only when the last open connection closes.
    if (--openConnections == 0)
        mysql_library_end();
}

} // namespace

MySqlConnection::MySqlConnection() = default;

MySqlConnection::~MySqlConnection()
{
    close();
}

int MySqlConnection::open(
    const std::string& host, const std::string& user, const std::string& password, int port)
{
    // Closing first gives back any earlier handle and its library count, so reopening does not
    // leak either.
    close();
    retainLibrary();
    handle_ = mysql_init(nullptr);
    if (!handle_) {
        // Balances the retainLibrary above, because close does nothing while handle_ is null.
        releaseLibrary();
        return CR_OUT_OF_MEMORY;
    }
    // MYSQL_OPT_RECONNECT lets ping reconnect a dropped connection. CLIENT_MULTI_RESULTS is needed
    // to receive the result sets of a CALL. CLIENT_FOUND_ROWS makes an UPDATE report matched rows,
    // not changed ones.
    my_bool reconnect = 1;
    mysql_options(handle_, MYSQL_OPT_RECONNECT, &reconnect);
    if (!mysql_real_connect(handle_, host.c_str(), user.c_str(), password.c_str(), nullptr,
            static_cast<unsigned>(port), nullptr, CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        // The error number is read before close frees the handle. An error number of 0 is replaced
        // by CR_UNKNOWN_ERROR, so a failed connect never returns 0.
        int error = static_cast<int>(mysql_errno(handle_));
        close();
        return error != 0 ? error : CR_UNKNOWN_ERROR;
    }
    return 0;
}

void MySqlConnection::close()
{
    if (!handle_)
        return;
    // Pending result sets are read and freed before the handle that owns them is closed.
    releaseResult();
    mysql_close(handle_);
    handle_ = nullptr;
    releaseLibrary();
}

int MySqlConnection::send(const std::string& sql, bool storeRows)
{
    // The client library refuses a new statement while result sets of the previous one are still
    // unread, so they are drained first.
    releaseResult();
    affectedRows_ = 0;
    if (mysql_real_query(handle_, sql.data(), sql.size()) != 0)
        return static_cast<int>(mysql_errno(handle_));
    // With CLIENT_FOUND_ROWS an UPDATE counts the rows it matched.
    if (const my_ulonglong rows = mysql_affected_rows(handle_); rows != static_cast<my_ulonglong>(-1))
        affectedRows_ = rows;
    if (storeRows) {
        // A statement without a result set leaves result_ null with error number 0. Further result
        // sets are drained later, by releaseResult.
        result_ = mysql_store_result(handle_);
        if (result_) {
            fieldCount_ = static_cast<int>(mysql_num_fields(result_));
            rowsLeft_ = mysql_num_rows(result_);
        }
        return static_cast<int>(mysql_errno(handle_));
    }
    // Every result set is read, so that the connection is ready for the next
    // statement whatever this one returned (a CALL returns several).
    for (;;) {
        // A null result with a field count of 0 just means this result set has no rows; a nonzero
        // field count means reading failed. mysql_next_result returns 0 for another set, -1 when
        // none are left and a positive value for an error.
        if (MYSQL_RES* extra = mysql_store_result(handle_))
            mysql_free_result(extra);
        else if (mysql_field_count(handle_) != 0)
            return static_cast<int>(mysql_errno(handle_));
        int next = mysql_next_result(handle_);
        if (next > 0)
            return static_cast<int>(mysql_errno(handle_));
        if (next < 0)
            return 0;
    }
}

void MySqlConnection::drainResults()
{
    while (mysql_more_results(handle_) && mysql_next_result(handle_) == 0) {
        if (MYSQL_RES* extra = mysql_store_result(handle_))
            mysql_free_result(extra);
    }
}

void MySqlConnection::releaseResult()
{
    if (handle_)
        drainResults();
    if (result_)
        mysql_free_result(result_);
    result_ = nullptr;
    row_ = nullptr;
    lengths_ = nullptr;
    fieldCount_ = 0;
    rowsLeft_ = 0;
}

bool MySqlConnection::fetchRow()
{
    if (!result_ || rowsLeft_ < 1)
        return false;
    // rowsLeft_ counts down with every fetch, so hasMoreRows in the adaptor turns false after the
    // last row.
    row_ = mysql_fetch_row(result_);
    lengths_ = row_ ? mysql_fetch_lengths(result_) : nullptr;
    --rowsLeft_;
    return row_ != nullptr;
}

std::string MySqlConnection::fieldName(int column) const
{
    if (!result_ || column < 0 || column >= fieldCount_)
        return {};
    MYSQL_FIELD* field = mysql_fetch_field_direct(result_, static_cast<unsigned>(column));
    return field && field->name ? std::string(field->name) : std::string();
}

const char* MySqlConnection::columnText(int column, std::size_t* length) const
{
    // The row's columns are not null-terminated text for binary data, so callers use the length
    // from mysql_fetch_lengths.
    if (!row_ || column < 0 || column >= fieldCount_ || !row_[column]) {
        *length = 0;
        return nullptr;
    }
    *length = lengths_ ? lengths_[column] : 0;
    return row_[column];
}

bool MySqlConnection::isNull(int column) const
{
    std::size_t length = 0;
    return columnText(column, &length) == nullptr;
}

std::string MySqlConnection::quote(const std::string& text) const
{
    // The escape functions need room for twice the input plus a terminator. The string is then cut
    // to the written length, so it holds no trailing zeros.
    std::string escaped(text.size() * 2 + 1, '\0');
    unsigned long written = 0;
    // Without a connection the statement cannot be sent anyway; the plain
    // form escapes for the default character set.
    if (handle_)
        written = mysql_real_escape_string(handle_, escaped.data(), text.data(), text.size());
    else
        written = mysql_escape_string(escaped.data(), text.data(), text.size());
    escaped.resize(written);
    return "'" + escaped + "'";
}

void MySqlConnection::ping()
{
    if (handle_)
        mysql_ping(handle_);
}

std::uint64_t MySqlConnection::threadId() const
{
    return handle_ ? mysql_thread_id(handle_) : 0;
}

int MySqlConnection::openCount()
{
    return openConnections;
}
