#include "db/SQLiteConnection.h"

#include <sqlite3.h>

namespace {

// Page and cache sizes suit the job-level tables; the in-memory cache trades
// durability for speed, files keep a journal that survives a crash.
constexpr const char* kMemoryPragmas[] = {
    "PRAGMA page_size = 8192;",
    "PRAGMA cache_size = 20000;",
    "PRAGMA synchronous = OFF;",
    "PRAGMA journal_mode = OFF;",
    "PRAGMA temp_store = MEMORY;",
};
constexpr const char* kFilePragmas[] = {
    "PRAGMA page_size = 8192;",
    "PRAGMA cache_size = 20000;",
    "PRAGMA synchronous = NORMAL;",
    "PRAGMA journal_mode = WAL;",
    "PRAGMA temp_store = MEMORY;",
};

bool isInMemory(const std::string& file)
{
    return file == ":memory:" || file.empty();
}

// Counts a commit and lets it go through.
int countCommit(void* commits)
{
    // The hook receives the address of commits_. Returning 0 lets the commit proceed; a nonzero
    // return would turn it into a rollback.
    ++*static_cast<std::uint64_t*>(commits);
    return 0;
}

} // namespace

void SQLiteStatementFinalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

SQLiteConnection::~SQLiteConnection()
{
    close();
}

int SQLiteConnection::open(const std::string& file)
{
    close();
    // A connection is used by one thread at a time: it needs no lock of its own.
    int code = sqlite3_open_v2(
        file.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        // The hook is registered again on each open with the same counter, and close never zeroes
        // it, so the count runs on across reopenings.
        sqlite3_commit_hook(database_, countCommit, &commits_);
        for (const char* pragma : isInMemory(file) ? kMemoryPragmas : kFilePragmas) {
            code = sqlite3_exec(database_, pragma, nullptr, nullptr, nullptr);
            if (code != SQLITE_OK)
                break;
        }
    }
    if (code != SQLITE_OK)
        close();
    return code;
}

int SQLiteConnection::openSalvaging(const std::string& file)
{
    close();
    int code = sqlite3_open_v2(file.c_str(), &database_, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(database_, "PRAGMA writable_schema = ON;", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(database_, "PRAGMA query_only = ON;", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        close();
    return code;
}

void SQLiteConnection::close()
{
    releaseCurrent();
    procedures_.clear();
    kept_.clear();
    if (database_)
        sqlite3_close_v2(database_);
    database_ = nullptr;
}

void SQLiteConnection::setOwnedStatement(SQLiteStatementPtr statement)
{
    releaseCurrent();
    owned_ = std::move(statement);
    current_ = owned_.get();
}

void SQLiteConnection::borrowStatement(sqlite3_stmt* statement)
{
    releaseCurrent();
    current_ = statement;
}

void SQLiteConnection::releaseCurrent()
{
    // Borrowed statements belong to the kept or procedure tables, so they are only reset for
    // reuse. An owned one is finalised by the reset of owned_ below, which is why this comparison
    // must come first.
    if (current_ && current_ != owned_.get())
        sqlite3_reset(current_);
    owned_.reset();
    current_ = nullptr;
}

sqlite3_stmt* SQLiteConnection::keptStatement(const std::string& sql, int& code)
{
    // Releasing first means current_ cannot point at a kept statement that the clearing below
    // finalises.
    releaseCurrent();
    code = SQLITE_OK;
    auto found = kept_.find(sql);
    if (found != kept_.end())
        return found->second.get();
    if (!database_) {
        code = SQLITE_MISUSE;
        return nullptr;
    }
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(
        database_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    SQLiteStatementPtr statement(raw);
    if (code != SQLITE_OK)
        return nullptr;
    // SQLite reports OK with no statement for a text that holds only white space or comments.
    if (!statement) {
        code = SQLITE_MISUSE;
        return nullptr;
    }
    // For example, with 512 texts kept, the 513th finalises all of them, and the table then holds
    // just that one.
    if (kept_.size() >= kMaxKeptStatements)
        kept_.clear();
    return kept_.emplace(sql, std::move(statement)).first->second.get();
}
