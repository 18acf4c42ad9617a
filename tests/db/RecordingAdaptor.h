/*
 * A DatabaseAdaptor wrapper that lets tests check which SQL text was sent. query and execute call
 * countStatement, append their text to statements and then forward. Connecting, row reading,
 * quoting and the key helpers forward without recording anything. The constructor gives the
 * wrapper the inner adaptor's table names, so SQL built from them matches what the inner adaptor
 * would build.
 */
#pragma once

#include "db/DatabaseAdaptor.h"

#include <string>
#include <vector>

// Passes everything to another adaptor and keeps the text of every statement.
class RecordingAdaptor : public DatabaseAdaptor {
public:
    explicit RecordingAdaptor(DatabaseAdaptor& inner)
        : inner_(inner)
    {
        setTableNames(inner.movesTable(), inner.positionsTable());
    }

    int connect(const std::string& host, const std::string& user, const std::string& password,
        const std::string& database, int port) override
    {
        return inner_.connect(host, user, password, database, port);
    }
    void disconnect() override { inner_.disconnect(); }
    bool isConnected() const override { return inner_.isConnected(); }
    int query(const std::string& sql) override
    {
        // Recording happens before forwarding, so statements that fail are kept too.
        countStatement();
        statements.push_back(sql);
        return inner_.query(sql);
    }
    int execute(const std::string& sql) override
    {
        countStatement();
        statements.push_back(sql);
        return inner_.execute(sql);
    }
    bool fetchRow() override { return inner_.fetchRow(); }
    int getFieldCount() const override { return inner_.getFieldCount(); }
    std::string getFieldName(int column) const override { return inner_.getFieldName(column); }
    std::int32_t getInt(int column) const override { return inner_.getInt(column); }
    std::int64_t getInt64(int column) const override { return inner_.getInt64(column); }
    std::uint64_t getUInt64(int column) const override { return inner_.getUInt64(column); }
    double getDouble(int column) const override { return inner_.getDouble(column); }
    std::string getString(int column) const override { return inner_.getString(column); }
    void freeResult() override { inner_.freeResult(); }
    std::uint64_t affectedRows() const override { return inner_.affectedRows(); }
    void ping() override { inner_.ping(); }
    bool isNull(int column) const override { return inner_.isNull(column); }
    std::string quoteText(std::string_view text) const override { return inner_.quoteText(text); }
    std::string keyLiteral(std::uint64_t key) const override { return inner_.keyLiteral(key); }
    bool isDuplicateKey(int code) const override { return inner_.isDuplicateKey(code); }

    // Texts given to query or execute, in call order.
    std::vector<std::string> statements;

private:
    // Held by reference, so the inner adaptor must outlive the wrapper.
    DatabaseAdaptor& inner_;
};
