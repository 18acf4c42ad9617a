/*
 * Gives each test its own MySQL database on the server described by TestMySqlServer. The
 * constructor creates it through an admin connection to editor_test, connect opens it for a test
 * adaptor, and the destructor drops it again.
 */
#include "TestMySql.h"

#include "db/MySqlAdaptor.h"

#include <atomic>
#include <unistd.h>

std::string uniqueTestDatabaseName()
{
    // The process id keeps apart test processes running at once, and the atomic counter keeps
    // apart databases within one process, e.g. editor_t4242_0, then editor_t4242_1.
    static std::atomic<int> counter {0};
    return "editor_t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

ScratchDatabase::ScratchDatabase(const TestMySqlServer& server)
    : server_(server)
    , name_(uniqueTestDatabaseName())
{
    MySqlAdaptor admin;
    // connect returns 0 on success here; on any other result no database is created and no error
    // is raised.
    if (admin.connect(server.host, server.user, server.password, "editor_test", server.port) == 0)
        admin.execute("CREATE DATABASE `" + name_ + "`;");
}

ScratchDatabase::~ScratchDatabase()
{
    MySqlAdaptor admin;
    if (admin.connect(server_.host, server_.user, server_.password, "editor_test", server_.port) == 0)
        admin.execute("DROP DATABASE IF EXISTS `" + name_ + "`;");
}

int ScratchDatabase::connect(MySqlAdaptor& adaptor) const
{
    return adaptor.connect(server_.host, server_.user, server_.password, name_, server_.port);
}
