/*
 * Keeps one replay log in an SQLite file. connect finds or builds the file path and opens it for
 * one mode group, createTables prepares a new file, insertRow and insertInfo record, and
 * readNextRow walks rows by a cursor that each connect sets back to 0. The cached statements
 * insertRow_ and selectRow_ are prepared on first use and kept until disconnect or destruction;
 * the other statements are prepared for each call. Errors that stop an operation are logged and
 * thrown as std::invalid_argument, while loadInfo, dispatchArgument and lastLogId answer nothing
 * or 0.
 */
#include "replay/ReplayDatabase.h"

#include "base/Numbers.h"
#include "replay/ReplayDebugOutput.h"

#include <sqlite3.h>
#include <stdexcept>
#include <system_error>

namespace job_level {

namespace {

bool isPlainNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == '.';
}

std::string errorText(SQLiteConnection& connection)
{
    return connection.isOpen() ? sqlite3_errmsg(connection.database()) : "not connected";
}

} // namespace

// The cached statements are released explicitly before the members, the connection among them, are
// destroyed.
ReplayDatabase::~ReplayDatabase()
{
    insertRow_.release();
    selectRow_.release();
}

// Each character outside letters, digits, '_', '-' and '.' becomes '_'; e.g. "Go 9x9" at 14:05:09
// on 2024-03-07 gives folder/Go_9x9-20240307-140509.s3db.
std::filesystem::path ReplayDatabase::defaultPath(
    const std::filesystem::path& folder, std::string_view gameType, const LocalTime& time)
{
    std::string name;
    for (char c : gameType)
        name += isPlainNameCharacter(c) ? c : '_';
    // An empty name or one made only of dots gets a leading '_': ".." becomes "_.." and "" becomes
    // "_".
    if (name.empty() || name.find_first_not_of('.') == std::string::npos)
        name = "_" + name;
    return folder / (name + "-" + formatFileStamp(time) + ".s3db");
}

void ReplayDatabase::connect(const ReplayMode& mode, std::string_view gameType)
{
    // An existing connection in the same group is kept as it is, path and cursor included; only a
    // different group is refused.
    if (isConnected()) {
        if (mode_.group != mode.group)
            throw std::invalid_argument("database already connected.");
        return;
    }
    std::filesystem::path file = path_;
    if (file.empty()) {
        if (mode.replays())
            throw std::invalid_argument("no database path");
        // The default name is stamped with the time now, and errors from creating the folder are
        // ignored because a failed open reports them below.
        file = defaultPath(logFolder_, gameType, replayNow());
        std::error_code ignored;
        std::filesystem::create_directories(logFolder_, ignored);
    }
    replayLog(kLevelInfo) << "connecting " << file.string() << " ...";
    std::error_code error;
    // A replay refuses a missing or non-regular file before any open is tried.
    if (mode.replays() && !std::filesystem::is_regular_file(file, error)) {
        replayLog(kLevelError) << "no such log file: " << file.string();
        throw std::invalid_argument("database not connected");
    }
    int code = connection_.open(file.string());
    // Only a replay retries a damaged file in salvaging mode, so the rows it still holds can be
    // played; a recording fails on it instead.
    if (code == SQLITE_CORRUPT && mode.replays()) {
        replayLog(kLevelError) << "the log " << file.string()
                               << " is damaged (cut short?); replaying the rows it still holds";
        code = connection_.openSalvaging(file.string());
    }
    if (code != SQLITE_OK) {
        replayLog(kLevelError) << "cannot open " << file.string() << ": " << sqlite3_errstr(code);
        throw std::invalid_argument("database not connected");
    }
    // Path, mode and cursor change only after a successful open, so a failed connect leaves the
    // earlier path in place; cursor 0 makes the first readNextRow ask for LogId 1.
    path_ = file;
    mode_ = mode;
    cursor_ = 0;
    replayLog(kLevelDebug) << "database connected";
}

void ReplayDatabase::disconnect()
{
    if (!isConnected())
        return;
    insertRow_.release();
    selectRow_.release();
    connection_.close();
    // path_ is kept, so a later connect with no new path reopens the same file.
    mode_ = ReplayMode::fromId(ReplayMode::kNone);
    replayLog(kLevelDebug) << "database disconnected";
}

void ReplayDatabase::createTables()
{
    if (!isConnected())
        throw std::invalid_argument("database not connected");
    SQLiteStatement probe;
    // Preparing a SELECT on JobLog succeeds only when that table exists, which marks a file that
    // already has its tables.
    if (probe.prepare(connection_, kProbe) == SQLITE_OK) {
        replayLog(kLevelDebug) << "database already initialized.";
        return;
    }
    replayLog(kLevelDebug) << "create new database...";
    sqlite3* database = connection_.database();
    // The three CREATE statements run in one transaction. && stops at the first failure and
    // ROLLBACK then undoes any part already made. This failure is only logged, not thrown.
    bool created = sqlite3_exec(database, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const char* sql : {kCreateJobLog, kCreateJobInfo, kCreateIndex})
        created = created && sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    created = created && sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (created) {
        replayLog(kLevelDebug) << "database initialized.";
    } else {
        replayLog(kLevelError) << "query failed. database may not initialized! " << errorText(connection_);
        sqlite3_exec(database, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
}

void ReplayDatabase::prepare(SQLiteStatement& statement, const char* sql, const char* failure)
{
    if (!isConnected())
        throw std::invalid_argument("database not connected");
    // A statement prepared once is reused, so sql matters only on the first call after connecting.
    if (statement.isPrepared())
        return;
    if (statement.prepare(connection_, sql) != SQLITE_OK) {
        replayLog(kLevelError) << sql << " " << errorText(connection_);
        throw std::invalid_argument(failure);
    }
}

void ReplayDatabase::insertRow(std::int32_t kind, std::int32_t jobId, std::string_view arguments)
{
    prepare(insertRow_, kInsertRow, "SQL insert query failed");
    // The reset before binding clears any earlier step, and the reset after it leaves the
    // statement idle between rows. Placeholders 1 to 3 follow kInsertRow, so the kind is stored in
    // the IsDispatch column.
    insertRow_.reset();
    insertRow_.bindInt(1, kind);
    insertRow_.bindInt(2, jobId);
    insertRow_.bindText(3, arguments);
    int code = insertRow_.step();
    insertRow_.reset();
    if (code != SQLITE_DONE) {
        replayLog(kLevelError) << kInsertRow << " (" << kind << ", " << jobId << ", " << arguments << ") "
                               << errorText(connection_);
        throw std::invalid_argument("SQL insert query failed");
    }
}

void ReplayDatabase::insertInfo(const ReplayEnvironment& environment)
{
    SQLiteStatement insert;
    prepare(insert, kInsertInfo, "SQL insert query failed");
    insert.bindText(1, environment.gameType);
    insert.bindText(2, environment.sgfData);
    insert.bindText(3, environment.arguments);
    if (insert.step() != SQLITE_DONE) {
        replayLog(kLevelError) << kInsertInfo << " " << errorText(connection_);
        throw std::invalid_argument("SQL insert query failed");
    }
}

std::optional<ReplayEnvironment> ReplayDatabase::loadInfo()
{
    if (!isConnected())
        return std::nullopt;
    SQLiteStatement select;
    // A missing JobInfo table fails the prepare, and an empty table gives no row; both answer
    // nothing. Only the first row is read.
    if (select.prepare(connection_, kSelectInfo) != SQLITE_OK || select.step() != SQLITE_ROW)
        return std::nullopt;
    return ReplayEnvironment {select.columnText(0), select.columnText(1), select.columnText(2)};
}

std::optional<ReplayLogRow> ReplayDatabase::readNextRow()
{
    prepare(selectRow_, kSelectRow, "SQL select query failed");
    // The cursor moves forward before the lookup, so each call asks for the next LogId. A LogId
    // with no row reads as the end of the log.
    ++cursor_;
    selectRow_.reset();
    selectRow_.bindInt(1, cursor_);
    int code = selectRow_.step();
    std::optional<ReplayLogRow> row;
    if (code == SQLITE_ROW) {
        // Columns are read by their index in kSelectRow: 0 LogId, 1 IsDispatch (the stored kind),
        // 2 JobId, 3 Arguments.
        row = ReplayLogRow {static_cast<std::int32_t>(selectRow_.columnInt(0)),
            static_cast<std::int32_t>(selectRow_.columnInt(2)),
            static_cast<std::int32_t>(selectRow_.columnInt(1)), selectRow_.columnText(3)};
        if (row->kind != ReplayLogRow::kResult && row->kind != ReplayLogRow::kDispatch
            && row->kind != ReplayLogRow::kDrop) {
            replayLog(kLevelError) << "log row " << cursor_ << " has the unknown kind " << row->kind
                                   << "; the log ends there";
            row.reset();
        }
    } else if (code != SQLITE_DONE) {
        replayLog(kLevelError) << "log unreadable from LogId " << cursor_ << ": " << errorText(connection_)
                               << "; the log ends there";
    }
    selectRow_.reset();
    return row;
}

std::optional<std::string> ReplayDatabase::dispatchArgument(std::int32_t jobId)
{
    if (!isConnected())
        return std::nullopt;
    SQLiteStatement select;
    // This takes the Arguments of a row with this JobId whose IsDispatch column is 1, the first
    // one step returns.
    if (select.prepare(connection_, "SELECT Arguments FROM JobLog WHERE JobId = ? AND IsDispatch = 1;")
        != SQLITE_OK)
        return std::nullopt;
    select.bindInt(1, jobId);
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    return select.columnText(0);
}

std::int32_t ReplayDatabase::lastLogId()
{
    if (!isConnected())
        return 0;
    SQLiteStatement select;
    if (select.prepare(connection_, "SELECT MAX(LogId) FROM JobLog;") != SQLITE_OK
        || select.step() != SQLITE_ROW)
        return 0;
    return static_cast<std::int32_t>(select.columnInt(0));
}

} // namespace job_level
