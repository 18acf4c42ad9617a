#pragma once

#include "db/SQLiteConnection.h"
#include "db/SQLiteStatement.h"
#include "replay/ReplayClock.h"
#include "replay/ReplayEnvironment.h"
#include "replay/ReplayLogRow.h"
#include "replay/ReplayMode.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace job_level {

// The replay log of one run: an SQLite file with the tables JobLog (one row
// per job sent, message received or job dropped, numbered from 1) and
// JobInfo (the run's environment). Every text reaches the file as a bound
// value. Each row is its own transaction in write-ahead logging mode, so a
// process killed while recording leaves a readable file that holds every
// row written before.
//
// Failures are std::invalid_argument errors with the texts the replay
// output shows ("database already connected.", "no database path",
// "database not connected", "SQL insert query failed").
class ReplayDatabase {
public:
    static constexpr const char* kCreateJobLog
        = "CREATE TABLE JobLog (\tLogId INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\tIsDispatch BOOLEAN NOT "
          "NULL,\tJobId INTEGER NOT NULL,\tArguments TEXT NOT NULL,\tTimestamp DATETIME DEFAULT "
          "CURRENT_TIMESTAMP);";
    static constexpr const char* kCreateJobInfo = "CREATE TABLE JobInfo (\tGameType TEXT NOT NULL,\tSgfData "
                                                  "TEXT NOT NULL,\tArguments TEXT NOT NULL);";
    static constexpr const char* kCreateIndex = "CREATE INDEX JobLogIndex on JobLog(LogId);";
    static constexpr const char* kProbe
        = "SELECT LogId, IsDispatch, JobId, Arguments FROM JobLog WHERE LogId = 1;";
    static constexpr const char* kInsertRow
        = "INSERT INTO JobLog(IsDispatch, JobId, Arguments) VALUES (?, ?, ?);";
    static constexpr const char* kInsertInfo
        = "INSERT INTO JobInfo(GameType, SgfData, Arguments) VALUES (?, ?, ?);";
    static constexpr const char* kSelectInfo = "SELECT GameType, SgfData, Arguments FROM JobInfo;";
    static constexpr const char* kSelectRow
        = "SELECT LogId, IsDispatch, JobId, Arguments FROM JobLog WHERE LogId = ?;";

    ReplayDatabase() = default;
    ~ReplayDatabase();
    ReplayDatabase(const ReplayDatabase&) = delete;
    ReplayDatabase& operator=(const ReplayDatabase&) = delete;

    // The file to connect to; empty for the default name of a new log.
    void setPath(std::filesystem::path path) { path_ = std::move(path); }
    const std::filesystem::path& path() const { return path_; }
    // Where new logs get their default name: "log" below the working directory.
    void setLogFolder(std::filesystem::path folder) { logFolder_ = std::move(folder); }
    const std::filesystem::path& logFolder() const { return logFolder_; }
    // folder/"<gameType>-<yyyymmdd>-<hhmmss>.s3db"; a game type that is not a
    // plain file name is written with "_" for its unsafe characters.
    static std::filesystem::path defaultPath(
        const std::filesystem::path& folder, std::string_view gameType, const LocalTime& time);

    // Connects in the mode's group. Nothing happens when already connected
    // in that group; connected in another group is an error. An empty path
    // is an error for a replay and the default name otherwise (the folder is
    // created). A replay needs an existing file.
    void connect(const ReplayMode& mode, std::string_view gameType);
    void disconnect();
    bool isConnected() const { return connection_.isOpen(); }
    // NONE while not connected.
    const ReplayMode& connectionMode() const { return mode_; }

    // Creates the tables unless the file already has them.
    void createTables();
    void insertRow(std::int32_t kind, std::int32_t jobId, std::string_view arguments);
    void insertInfo(const ReplayEnvironment& environment);
    // The first JobInfo row; nothing when there is none or it cannot be read.
    std::optional<ReplayEnvironment> loadInfo();

    // The row after the last one read (LogId = cursor + 1). Nothing at the
    // end of the log; a row that cannot be read (a file cut off while it was
    // written) also ends the log, with a message.
    std::optional<ReplayLogRow> readNextRow();
    std::int32_t cursor() const { return cursor_; }
    // The command line logged for the job; nothing when the log has none.
    std::optional<std::string> dispatchArgument(std::int32_t jobId);
    // The highest LogId in the file; 0 for an empty or unreadable log.
    std::int32_t lastLogId();

private:
    void prepare(SQLiteStatement& statement, const char* sql, const char* failure);

    SQLiteConnection connection_;
    // Declared after the connection: finalised before it closes.
    SQLiteStatement insertRow_;
    SQLiteStatement selectRow_;
    std::filesystem::path path_;
    std::filesystem::path logFolder_ = "log";
    ReplayMode mode_ = ReplayMode::fromId(ReplayMode::kNone);
    std::int32_t cursor_ = 0;
};

} // namespace job_level
