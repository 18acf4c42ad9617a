/*
 * Adapts one MySqlConnection to the DatabaseAdaptor interface. connect checks its input, opens the
 * connection, selects or creates the database and starts a keep-alive ping. Every statement then
 * goes through send, which counts it and decides which error codes are shown to the user. The
 * getters turn the text of a column into the requested type. keepAliveTarget is shared by all
 * instances and points at the adaptor whose ping the host timer runs.
 */
#include "db/MySqlAdaptor.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "db/SqlIdentifier.h"

#include <limits>

namespace {

constexpr const char* kConnectionCaption = "Database Connection";
constexpr const char* kQueryCaption = "Query Sending";

// The connection that the process-wide keep-alive timer pings.
MySqlAdaptor* keepAliveTarget = nullptr;

// A NULL column and a column outside the row both give an empty string, so an empty result does
// not tell them apart; isNull does.
std::string columnString(const MySqlConnection& connection, int column)
{
    std::size_t length = 0;
    const char* text = connection.columnText(column, &length);
    return text ? std::string(text, length) : std::string();
}

} // namespace

MySqlAdaptor::MySqlAdaptor(DatabaseHost* host)
    : host_(host)
{
}

// The keep-alive callback captures this adaptor, so it must stop here when this adaptor is the
// target. When another adaptor is the target, its timer is left running.
MySqlAdaptor::~MySqlAdaptor()
{
    if (keepAliveTarget == this) {
        if (host_)
            host_->stopKeepAlive();
        keepAliveTarget = nullptr;
    }
}

MySqlAdaptor& MySqlAdaptor::shared()
{
    static MySqlAdaptor adaptor;
    return adaptor;
}

void MySqlAdaptor::show(const std::string& caption, const std::string& text, MessageIcon icon) const
{
    if (host_)
        host_->showMessage(caption, text, icon);
    else
        debugConsole() << caption << ": " << text << "\r\n";
}

// Every failure after the handle was opened, including a failed USE, leaves the adaptor
// disconnected with no host recorded.
void MySqlAdaptor::connectionFailed(int error)
{
    connection_.close();
    connected_ = false;
    connectedHost_.clear();
    show(kConnectionCaption, "Connection error occurred.\nError code: " + formatInt(error),
        MessageIcon::Error);
}

int MySqlAdaptor::connect(const std::string& host, const std::string& user, const std::string& password,
    const std::string& database, int port)
{
    // The client library refuses a second connect on one handle, so a
    // reconnect starts from a closed connection.
    disconnect();
    if (port < 1 || port > 65535) {
        show(kConnectionCaption,
            "Connection error occurred.\nThe database port " + formatInt(port)
                + " is not valid: give a number from 1 to 65535.",
            MessageIcon::Error);
        return kWrongHostInfo;
    }
    if (!isDatabaseName(database)) {
        show(kConnectionCaption,
            "Connection error occurred.\nThe database name \"" + database
                + "\" is not valid: use only letters, digits, \"_\" and \"$\" (at most 64).",
            MessageIcon::Error);
        return kWrongDatabaseName;
    }
    int code = connection_.open(host, user, password, port);
    if (code != 0) {
        connectionFailed(code);
        return code;
    }
    connected_ = true;
    connectedHost_ = host;
    // The name was already checked by isDatabaseName before it is put between backticks in the
    // statement text.
    const std::string use = "USE `" + database + "`;";
    code = execute(use);
    // send keeps 1049 silent for execute, so an unknown database leads to this question instead of
    // an error box. Without a host nobody is asked, and the connection fails with 1049.
    if (code == kUnknownDatabase && host_
        && host_->askYesNo(
            "Create new database", "Database \"" + database + "\" is not exist, do you want to create it?")) {
        code = execute("CREATE SCHEMA `" + database + "`;");
        if (code == 0)
            code = execute(use);
    }
    if (code != 0) {
        connectionFailed(code);
        return code;
    }
    show(kConnectionCaption,
        "Connection is established successfully.\n @ " + host + ":" + formatInt(port)
            + "\n @ database: " + database,
        MessageIcon::Information);
    // Stopping before starting keeps a single timer, which pings every 300000 ms (five minutes)
    // whichever adaptor connected last.
    keepAliveTarget = this;
    if (host_) {
        host_->stopKeepAlive();
        host_->startKeepAlive(kKeepAlivePeriodMs, [this] { ping(); });
    }
    return 0;
}

// The keep-alive timer is not stopped here; ping does nothing while connected_ is false.
void MySqlAdaptor::disconnect()
{
    if (!connected_)
        return;
    connection_.close();
    connected_ = false;
    connectedHost_.clear();
}

int MySqlAdaptor::send(const std::string& sql, bool storeRows)
{
    // The statement is counted even when it is refused for lack of a connection.
    countStatement();
    if (!connected_) {
        show(kQueryCaption, "DB connection is not established yet.", MessageIcon::Error);
        return kNotConnected;
    }
    int code = connection_.send(sql, storeRows);
    // Success and duplicate keys are never shown. An unknown database is shown only for query; for
    // execute it stays silent so that connect can offer to create the database.
    bool silent = code == 0 || code == kDuplicateEntry || (!storeRows && code == kUnknownDatabase);
    if (!silent)
        show(kQueryCaption, "Query error occurred.\nSQL: \"" + sql + "\"Error code: " + formatInt(code),
            MessageIcon::Error);
    return code;
}

int MySqlAdaptor::query(const std::string& sql)
{
    return send(sql, true);
}

int MySqlAdaptor::execute(const std::string& sql)
{
    return send(sql, false);
}

std::uint64_t MySqlAdaptor::affectedRows() const
{
    return connected_ ? connection_.affectedRows() : 0;
}

bool MySqlAdaptor::fetchRow()
{
    return connected_ && connection_.fetchRow();
}

bool MySqlAdaptor::hasMoreRows() const
{
    return connected_ && connection_.rowsLeft() > 0;
}

int MySqlAdaptor::getFieldCount() const
{
    return connection_.fieldCount();
}

std::string MySqlAdaptor::getFieldName(int column) const
{
    return connection_.fieldName(column);
}

std::int32_t MySqlAdaptor::getInt(int column) const
{
    // Values outside the 32-bit range are clamped rather than wrapped: "4294967296" gives
    // 2147483647 and "-3000000000" gives -2147483648.
    std::int64_t value = leadingInt(columnString(connection_, column));
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int64_t MySqlAdaptor::getInt64(int column) const
{
    return leadingInt(columnString(connection_, column));
}

std::uint64_t MySqlAdaptor::getUInt64(int column) const
{
    // A NULL gives 0 silently; text that is not an unsigned number is logged to the debug console
    // and also gives 0.
    if (connection_.isNull(column))
        return 0;
    std::string text = columnString(connection_, column);
    std::optional<std::uint64_t> value = parseUnsigned(text);
    if (!value)
        debugConsole() << "MySQL column " << column << " is not an unsigned number: \"" << text << "\"\r\n";
    return value.value_or(0);
}

double MySqlAdaptor::getDouble(int column) const
{
    return leadingDouble(columnString(connection_, column));
}

std::string MySqlAdaptor::getString(int column) const
{
    return columnString(connection_, column);
}

void MySqlAdaptor::freeResult()
{
    if (connected_)
        connection_.releaseResult();
}

void MySqlAdaptor::ping()
{
    if (connected_)
        connection_.ping();
}

bool MySqlAdaptor::isNull(int column) const
{
    return connection_.isNull(column);
}

std::string MySqlAdaptor::quoteText(std::string_view text) const
{
    return connection_.quote(std::string(text));
}

std::string MySqlAdaptor::keyLiteral(std::uint64_t key) const
{
    // MySQL takes the key as an unquoted decimal number.
    return formatUnsigned(key);
}

std::uint64_t MySqlAdaptor::connectionId() const
{
    return connected_ ? connection_.threadId() : 0;
}
