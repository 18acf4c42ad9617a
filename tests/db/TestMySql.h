#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// The private MariaDB server that the test script starts; absent when the
// EDITOR_TEST_MYSQL_* variables are not set.
struct TestMySqlServer {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;

    static std::optional<TestMySqlServer> fromEnvironment()
    {
        const char* host = std::getenv("EDITOR_TEST_MYSQL_HOST");
        const char* port = std::getenv("EDITOR_TEST_MYSQL_PORT");
        const char* user = std::getenv("EDITOR_TEST_MYSQL_USER");
        const char* password = std::getenv("EDITOR_TEST_MYSQL_PASSWORD");
        if (!host || !port || !user || !password)
            return std::nullopt;
        return TestMySqlServer {host, std::atoi(port), user, password};
    }
};

// A database name no other test process uses at the same time.
std::string uniqueTestDatabaseName();

#define SKIP_WITHOUT_MYSQL(server)                                                                           \
    if (!(server))                                                                                           \
    GTEST_SKIP() << "EDITOR_TEST_MYSQL_* not set; ./test.sh starts the MariaDB test server"

class MySqlAdaptor;

// A database of its own for one test, dropped when the test ends.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const TestMySqlServer& server);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::string& name() const { return name_; }
    int connect(MySqlAdaptor& adaptor) const;

private:
    TestMySqlServer server_;
    std::string name_;
};
