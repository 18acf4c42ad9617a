#pragma once

#include "db/SqlValue.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The one interface to a database. Statements are sent as text composed by
// the callers; result codes are the engine's own (MySQL error numbers, SQLite
// result codes), 0 meaning success. Column indexes are 0-based and refer to
// the row reached by the last successful fetchRow(). Column reads never fail:
// a NULL, missing or unreadable column reads as "" or 0.
class DatabaseAdaptor {
public:
    static constexpr const char* kDefaultMovesTable = "Moves";
    static constexpr const char* kDefaultPositionsTable = "Positions";

    virtual ~DatabaseAdaptor() = default;

    virtual int connect(const std::string& host, const std::string& user, const std::string& password,
        const std::string& database, int port)
        = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    // Runs a statement that returns rows; the cursor then stands before the first row.
    virtual int query(const std::string& sql) = 0;
    // Runs a statement without reading rows.
    virtual int execute(const std::string& sql) = 0;
    // query() and execute() of one statement whose "?" marks take the values
    // in order; marks without a value stay as they are. The search sends the
    // same few texts again and again with other keys: an engine that can
    // keep statements prepares each text once and binds the values, others
    // receive the values written into the text (texts quoted, keys as
    // keyLiteral(), numbers and integers bare).
    int queryBound(const std::string& sql, std::span<const SqlValue> values)
    {
        return runBound(sql, values, true);
    }
    int queryBound(const std::string& sql, std::initializer_list<SqlValue> values)
    {
        return runBound(sql, {values.begin(), values.size()}, true);
    }
    int executeBound(const std::string& sql, std::span<const SqlValue> values)
    {
        return runBound(sql, values, false);
    }
    int executeBound(const std::string& sql, std::initializer_list<SqlValue> values)
    {
        return runBound(sql, {values.begin(), values.size()}, false);
    }
    // True when bound statements are prepared once and kept: a text sent
    // again costs no parsing, while one more statement costs little.
    virtual bool keepsPreparedStatements() const { return false; }
    virtual bool fetchRow() = 0;
    virtual int getFieldCount() const = 0;
    virtual std::string getFieldName(int column) const = 0;
    virtual std::int32_t getInt(int column) const = 0;
    virtual std::int64_t getInt64(int column) const = 0;
    // The column's decimal text as an unsigned number (hash keys); 0 when the
    // text is not one.
    virtual std::uint64_t getUInt64(int column) const = 0;
    virtual double getDouble(int column) const = 0;
    virtual std::string getString(int column) const = 0;
    // The texts of count columns from first on, joined with "_"; "" when count < 1.
    virtual std::string getJoinedString(int first, int count) const;
    virtual void freeResult() = 0;
    // The rows that the last execute() matched (an UPDATE that leaves a
    // value as it was still counts its row); 0 after a failure.
    virtual std::uint64_t affectedRows() const = 0;
    virtual void ping() = 0;
    virtual bool isNull(int column) const = 0;
    // Runs every statement of a ".sql" script (see SqlScriptReader.h); false
    // when the file cannot be read or a statement fails, in which case no
    // later statement is run.
    virtual bool runScript(const std::filesystem::path& path);

    // The text with the values of its "?" marks written in as literals of
    // this engine (what a bound statement says, for messages).
    std::string withLiterals(const std::string& sql, std::span<const SqlValue> values) const;
    // A text value as an SQL string literal of this engine, quotes included.
    virtual std::string quoteText(std::string_view text) const = 0;
    // A hash key as this engine's tables store it: bare decimal where the key
    // columns are unsigned integers, quoted decimal where they are text.
    virtual std::string keyLiteral(std::uint64_t key) const = 0;
    // The code of an insert rejected because the key already exists.
    virtual bool isDuplicateKey(int code) const = 0;

    // Both names must be SQL identifiers; otherwise nothing changes and the
    // result is false.
    bool setTableNames(const std::string& moves, const std::string& positions);
    const std::string& movesTable() const { return movesTable_; }
    const std::string& positionsTable() const { return positionsTable_; }

    // The statements between beginTransaction() and the matching
    // commitTransaction() form one transaction, so that a server flushes
    // its log once for them. Pairs nest: only the outermost one begins and
    // commits. False when the engine refused the statement; a commit whose
    // begin was refused sends nothing.
    bool beginTransaction();
    bool commitTransaction();

    // Statements sent through query() and execute() since the adaptor was made.
    std::uint64_t statementsSent() const { return statementsSent_; }

    // Set on the adaptor of the Go document's job-level tables: table
    // creation, cache copying and eviction then handle GoPositions too.
    bool keepsGoPositions = false;

protected:
    void countStatement() { ++statementsSent_; }
    // Writes the values into the text and runs it with query() (returnsRows)
    // or execute().
    virtual int runBound(const std::string& sql, std::span<const SqlValue> values, bool returnsRows);

private:
    std::uint64_t statementsSent_ = 0;
    int transactionDepth_ = 0;
    bool transactionBegun_ = false;
    std::string movesTable_ = kDefaultMovesTable;
    std::string positionsTable_ = kDefaultPositionsTable;
};

// One transaction of the adaptor (see beginTransaction) for the lifetime of
// the object; nothing for a null adaptor.
class TransactionScope {
public:
    explicit TransactionScope(DatabaseAdaptor* adaptor)
        : adaptor_(adaptor)
    {
        if (adaptor_)
            adaptor_->beginTransaction();
    }
    ~TransactionScope()
    {
        if (adaptor_)
            adaptor_->commitTransaction();
    }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

private:
    DatabaseAdaptor* adaptor_;
};
