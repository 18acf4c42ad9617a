#pragma once

#include "db/DatabaseAdaptor.h"
#include "db/SQLiteConnection.h"

// The adaptor of an SQLite database (the job-level cache or single-file
// tables, replay logs). Failures are returned as SQLite result codes and
// never shown. Besides SQL, execute() understands PREPARE_STATEMENT and both
// execute() and query() understand CALL (see SQLiteProcedureText.h), when
// that is the first word of the statement; an unknown procedure is
// SQLITE_ERROR, missing arguments SQLITE_RANGE, an argument that is not a
// number of its declared type SQLITE_MISMATCH.
class SQLiteAdaptor : public DatabaseAdaptor {
public:
    SQLiteAdaptor() = default;
    ~SQLiteAdaptor() override = default;

    // Only the first argument is used: the file name, or ":memory:".
    int connect(const std::string& file, const std::string& user, const std::string& password,
        const std::string& database, int port) override;
    void disconnect() override;
    bool isConnected() const override { return connection_.isOpen(); }
    // Write transactions committed since the adaptor was made; on a file each
    // one goes through to its log.
    std::uint64_t commitsMade() const { return connection_.commitsMade(); }
    int query(const std::string& sql) override;
    // A CALL is stepped once; a row or the end of the statement both give 0.
    int execute(const std::string& sql) override;
    bool fetchRow() override;
    int getFieldCount() const override;
    std::string getFieldName(int column) const override;
    std::int32_t getInt(int column) const override;
    std::int64_t getInt64(int column) const override;
    std::uint64_t getUInt64(int column) const override;
    double getDouble(int column) const override;
    std::string getString(int column) const override;
    void freeResult() override;
    std::uint64_t affectedRows() const override { return affectedRows_; }
    void ping() override { }
    bool isNull(int column) const override;
    std::string quoteText(std::string_view text) const override;
    std::string keyLiteral(std::uint64_t key) const override;
    bool isDuplicateKey(int code) const override;
    bool keepsPreparedStatements() const override { return true; }

    // The code of the last connect, execute or fetchRow.
    int lastResultCode() const { return lastCode_; }

protected:
    // Prepares each text once (see SQLiteConnection::keptStatement) and
    // binds the values: keys and numbers as their decimal texts, as the
    // literals were. A count of values other than the statement's marks is
    // SQLITE_RANGE.
    int runBound(const std::string& sql, std::span<const SqlValue> values, bool returnsRows) override;

private:
    int bindValues(sqlite3_stmt* statement, std::span<const SqlValue> values);
    int bindCall(const std::string& sql);
    int defineProcedure(const std::string& sql);
    bool hasColumn(int column) const;
    // The column's text in the current row, valid until the cursor moves.
    std::string_view columnText(int column) const;

    SQLiteConnection connection_;
    int lastCode_ = 0;
    std::uint64_t affectedRows_ = 0;
    // The texts bound to the statement that ran last (see bindValues).
    std::string boundTexts_;
};
