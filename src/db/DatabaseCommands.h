#pragma once

#include "db/MySqlLoginFields.h"

#include <filesystem>
#include <optional>
#include <string>

class DatabaseHost;
class MySqlAdaptor;
class MySqlIni;
class SQLiteAdaptor;

// The windows the database commands open. The UI implements it; tests
// script it.
class DatabaseDialogs {
public:
    enum class Result { Ok, Cancel, NotCreated };

    virtual ~DatabaseDialogs() = default;
    // The "Database Login" dialog, filled with fields; on Ok the fields hold
    // what the user entered.
    virtual Result editLogin(MySqlLoginFields& fields) = 0;
    // An open-file dialog; nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFile(const std::filesystem::path& initialFolder) = 0;
    virtual std::string applicationTitle() const = 0;
};

// The document's three database commands: log in to MySQL, open an SQLite
// database, import an SQL script into MySQL. Messages go to the host.
class DatabaseCommands {
public:
    DatabaseCommands(DatabaseHost& host, DatabaseDialogs& dialogs, MySqlAdaptor& mysql, SQLiteAdaptor& sqlite,
        MySqlIni& settings);

    // "Set MySQL dataBase IP source": the login dialog, then a connection
    // with the values entered (which are stored in the settings first). The
    // connect code; -1 when nothing was tried (cancelled, no dialog, or a
    // port that is not a number).
    int setMySqlSource();
    // "Open SQLite database on localhost": the SQLite code; -1 when cancelled.
    int openSQLiteDatabase();
    // The file the last successful openSQLiteDatabase opened; empty before.
    const std::filesystem::path& openedSQLiteFile() const { return openedSQLiteFile_; }
    // "import sql file": runs a chosen script on the MySQL adaptor. Nothing
    // when cancelled, else whether the whole script ran.
    std::optional<bool> importSqlFile(const std::filesystem::path& currentFolder);

private:
    DatabaseHost& host_;
    DatabaseDialogs& dialogs_;
    MySqlAdaptor& mysql_;
    SQLiteAdaptor& sqlite_;
    MySqlIni& settings_;
    std::filesystem::path openedSQLiteFile_;
};
