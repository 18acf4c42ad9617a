#pragma once

#include "db/SQLiteProcedureText.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

struct SQLiteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SQLiteStatementPtr = std::unique_ptr<sqlite3_stmt, SQLiteStatementFinalizer>;

// An open SQLite database with its current statement and its named prepared
// statements. Every statement is finalised exactly once, before the database
// is closed.
class SQLiteConnection {
public:
    struct Procedure {
        std::string sql;
        SQLiteStatementPtr statement;
        std::vector<ParameterType> types;
    };

    SQLiteConnection() = default;
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // Opens (creating if missing) the file, or an in-memory database for
    // ":memory:". A file gets write-ahead logging with synchronous NORMAL so
    // that it survives a crash; an in-memory database runs without journal
    // and without syncing. Returns 0 or the code of the first failing step;
    // after a failure nothing is left open.
    int open(const std::string& file);
    // Opens an existing file read-only for reading whatever it still holds:
    // a file cut short (shorter than its header says) is read up to its end
    // instead of being refused as malformed. Nothing may be written through it.
    int openSalvaging(const std::string& file);
    void close();
    bool isOpen() const { return database_ != nullptr; }
    sqlite3* database() const { return database_; }
    // Write transactions committed on this connection, across reopenings.
    std::uint64_t commitsMade() const { return commits_; }

    sqlite3_stmt* current() const { return current_; }
    // A statement made for one query; finalised when replaced or released.
    void setOwnedStatement(SQLiteStatementPtr statement);
    // A statement of the procedure table; only reset when released.
    void borrowStatement(sqlite3_stmt* statement);
    void releaseCurrent();

    std::map<std::string, Procedure>& procedures() { return procedures_; }

    // The statement of the text, prepared on its first use and kept until
    // the connection closes; null, with code set, when it cannot be
    // prepared. Beyond kMaxKeptStatements texts the kept ones are finalised
    // and prepared again as they come, so texts made for one occasion cannot
    // pile up. Releases the current statement.
    static constexpr std::size_t kMaxKeptStatements = 512;
    sqlite3_stmt* keptStatement(const std::string& sql, int& code);

private:
    sqlite3* database_ = nullptr;
    sqlite3_stmt* current_ = nullptr;
    SQLiteStatementPtr owned_;
    std::map<std::string, Procedure> procedures_;
    std::unordered_map<std::string, SQLiteStatementPtr> kept_;
    std::uint64_t commits_ = 0;
};
