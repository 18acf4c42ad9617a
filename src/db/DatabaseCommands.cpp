/*
 * Each command runs a dialog step and then at most one adaptor call, reporting outcomes through
 * the host. kNothingTried separates a cancelled or rejected command from an engine's result code.
 * The only state kept is the path of the last SQLite file opened successfully.
 */
#include "db/DatabaseCommands.h"

#include "base/Numbers.h"
#include "config/MySqlIni.h"
#include "db/DatabaseHost.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"

namespace {

constexpr int kNothingTried = -1;

} // namespace

DatabaseCommands::DatabaseCommands(DatabaseHost& host, DatabaseDialogs& dialogs, MySqlAdaptor& mysql,
    SQLiteAdaptor& sqlite, MySqlIni& settings)
    : host_(host)
    , dialogs_(dialogs)
    , mysql_(mysql)
    , sqlite_(sqlite)
    , settings_(settings)
{
}

int DatabaseCommands::setMySqlSource()
{
    MySqlLoginFields fields = MySqlLoginFields::fromSettings(settings_);
    // A dialog that could not be created is reported under the application title. Cancel returns
    // without any message.
    switch (dialogs_.editLogin(fields)) {
    case DatabaseDialogs::Result::NotCreated:
        host_.showMessage(dialogs_.applicationTitle(), "Dialog box could not be created!", MessageIcon::None);
        return kNothingTried;
    case DatabaseDialogs::Result::Cancel:
        return kNothingTried;
    case DatabaseDialogs::Result::Ok:
        break;
    }
    // When storeInto refuses the fields, the message blames the port and tells the user nothing
    // was changed, and no connection is attempted.
    if (!fields.storeInto(settings_)) {
        host_.showMessage("Database Login",
            "The database port \"" + fields.port + "\" is not a number from 0 to 65535; nothing was changed.",
            MessageIcon::Error);
        return kNothingTried;
    }
    // portNumber is dereferenced only after storeInto succeeded.
    return mysql_.connect(
        fields.address, fields.userName, fields.password, fields.databaseName, *fields.portNumber());
}

int DatabaseCommands::openSQLiteDatabase()
{
    std::optional<std::filesystem::path> file = dialogs_.chooseFile(std::filesystem::path());
    if (!file)
        return kNothingTried;
    const std::string path = file->string();
    // The same path is passed in all four text arguments, with 0 as the port.
    int code = sqlite_.connect(path, path, path, path, 0);
    if (code == 0) {
        // Stored only on code 0, so a failed open keeps the path of the previous successful one.
        openedSQLiteFile_ = *file;
        host_.showMessage("Database Connection",
            "SQLite database is opened correctly.\nReturn code: " + formatInt(code),
            MessageIcon::Information);
    } else {
        host_.showMessage("Database Connection",
            "Can not open database correctly.\nReturn code: " + formatInt(code), MessageIcon::Error);
    }
    return code;
}

std::optional<bool> DatabaseCommands::importSqlFile(const std::filesystem::path& currentFolder)
{
    // The file dialog starts in the "ini" folder under currentFolder.
    std::optional<std::filesystem::path> file = dialogs_.chooseFile(currentFolder / "ini");
    if (!file)
        return std::nullopt;
    // The script always runs on the MySQL adaptor. Its result is both shown to the user and
    // returned.
    bool imported = mysql_.runScript(*file);
    if (imported)
        host_.showMessage("import SQL file", "Import SQL file success!", MessageIcon::Information);
    else
        host_.showMessage("import SQL file", "Import SQL file fail!", MessageIcon::Error);
    return imported;
}
