#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct st_mysql;
struct st_mysql_res;

// One client connection of the MySQL client library with the result of its
// last statement. The client library is started when the first connection of
// the process opens and shut down when the last one closes, so starts and
// ends stay balanced however often connections open, fail and close.
class MySqlConnection {
public:
    MySqlConnection();
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection&) = delete;
    MySqlConnection& operator=(const MySqlConnection&) = delete;

    // Opens a fresh client handle with automatic reconnection and multiple
    // result sets, without a default database. Returns 0 or the library's
    // error number; a failed open leaves the connection closed.
    int open(const std::string& host, const std::string& user, const std::string& password, int port);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // Sends a statement. With storeRows, keeps its first result set for
    // fetchRow(); otherwise reads every result set to the end. Returns 0 or
    // the error number of the statement.
    int send(const std::string& sql, bool storeRows);
    // Reads and drops the remaining result sets of the last statement and
    // frees its stored result.
    void releaseResult();
    bool hasResult() const { return result_ != nullptr; }

    // The rows the last statement sent without storeRows matched.
    std::uint64_t affectedRows() const { return affectedRows_; }

    bool fetchRow();
    std::uint64_t rowsLeft() const { return rowsLeft_; }
    int fieldCount() const { return fieldCount_; }
    std::string fieldName(int column) const;
    // Null for a NULL column or a column outside the row.
    const char* columnText(int column, std::size_t* length) const;
    bool isNull(int column) const;

    // The text as a quoted literal for this server's character set.
    std::string quote(const std::string& text) const;
    // Asks the server whether the connection is alive; reconnects if not.
    void ping();
    std::uint64_t threadId() const;

    // Connections open in this process (the client library runs while > 0).
    static int openCount();

private:
    void drainResults();

    st_mysql* handle_ = nullptr;
    st_mysql_res* result_ = nullptr;
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
    int fieldCount_ = 0;
    std::uint64_t rowsLeft_ = 0;
    std::uint64_t affectedRows_ = 0;
};
