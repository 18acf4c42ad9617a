#include "config/MySqlIni.h"

#include "config/IniFieldList.h"

MySqlIni::MySqlIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
{
    readFields(fields());
    password = passwordInFile_;
}

MySqlIni::~MySqlIni()
{
    save();
}

bool MySqlIni::save()
{
    return writeFields(fields());
}

IniFieldList MySqlIni::fields()
{
    // "Password" is bound to the value read from the file, so a password
    // assigned later never reaches the file.
    IniFieldList list;
    list.add("DBConn", "Username", username, "[username]")
        .add("DBConn", "Password", passwordInFile_, "[password]")
        .add("DBConn", "DBAddr", dbAddr, "[address]")
        .add("DBConn", "DBPort", dbPort, 0)
        .add("DBConn", "DBName", dbName, "[dbname]")
        .add("CacheConfigure", "DBType", dbType, 0)
        .add("CacheConfigure", "InMemorySQLite", inMemorySqlite, true)
        .add("CacheConfigure", "CacheCheckpointingInterval", cacheCheckpointingInterval, 100000);
    return list;
}
