#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>
#include <string>

class IniFieldList;

// "DB.ini": the connection to the job-level database and its cache mode. The
// bracketed defaults mark an unconfigured file and are passed on as they stand.
//
// The password is a secret: save() writes back only the password that was
// read from the file (or the default marker), never one assigned to
// `password` afterwards, so a password typed at login is not stored in clear.
class MySqlIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "DB.ini";

    explicit MySqlIni(const std::filesystem::path& folder);
    ~MySqlIni() override;

    bool save();

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "DBConn".
    std::string username;
    std::string password;
    std::string dbAddr;
    int dbPort {};
    std::string dbName;
    // Section "CacheConfigure".
    int dbType {};
    bool inMemorySqlite {};
    int cacheCheckpointingInterval {};

private:
    IniFieldList fields();

    // The "Password" entry as read; the only password save() writes.
    std::string passwordInFile_;
};
