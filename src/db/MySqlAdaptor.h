#pragma once

#include "db/DatabaseAdaptor.h"
#include "db/DatabaseHost.h"
#include "db/MySqlConnection.h"

// The adaptor of the shared MySQL job-level database. Failures are shown to
// the user through the host (when there is none, they go to the debug
// console) and returned as MySQL error numbers; -1 means "not connected".
// Duplicate-key errors (1062) are never shown: callers insert rows that may
// exist. The password given to connect() is passed to the client library
// only; it is neither kept nor written anywhere.
class MySqlAdaptor : public DatabaseAdaptor {
public:
    static constexpr int kKeepAlivePeriodMs = 300000;
    static constexpr int kNotConnected = -1;
    static constexpr int kDuplicateEntry = 1062;
    static constexpr int kUnknownDatabase = 1049;
    static constexpr int kWrongDatabaseName = 1102;
    static constexpr int kWrongHostInfo = 2009;

    // The host may be null and may be set later; it is not owned.
    explicit MySqlAdaptor(DatabaseHost* host = nullptr);
    // Stops the keep-alive timer when it pings this connection.
    ~MySqlAdaptor() override;

    // The program's one connection to the shared job-level database, made on
    // first use and closed at exit. Whoever sets its host clears it again
    // before the host goes away.
    static MySqlAdaptor& shared();

    void setHost(DatabaseHost* host) { host_ = host; }

    // Connects, selects (or, when the user agrees, creates) the database and
    // starts the keep-alive timer. Connecting while connected closes the old
    // connection first. Returns 0 on success, otherwise the error number.
    // A port outside 1..65535 and a database name that is not a plain
    // identifier are refused before anything is sent.
    int connect(const std::string& host, const std::string& user, const std::string& password,
        const std::string& database, int port) override;
    void disconnect() override;
    bool isConnected() const override { return connected_; }
    int query(const std::string& sql) override;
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
    std::uint64_t affectedRows() const override;
    void ping() override;
    bool isNull(int column) const override;
    std::string quoteText(std::string_view text) const override;
    std::string keyLiteral(std::uint64_t key) const override;
    bool isDuplicateKey(int code) const override { return code == kDuplicateEntry; }

    bool hasMoreRows() const;

    // The host of the open connection; empty when not connected.
    const std::string& connectedHost() const { return connectedHost_; }
    // The server's id of this connection (for KILL), 0 when not connected.
    std::uint64_t connectionId() const;

private:
    int send(const std::string& sql, bool storeRows);
    void show(const std::string& caption, const std::string& text, MessageIcon icon) const;
    void connectionFailed(int error);

    DatabaseHost* host_;
    MySqlConnection connection_;
    bool connected_ = false;
    std::string connectedHost_;
};
