/*
 * Enables the three database commands only while the job-level control is not running, and passes
 * each one to the DatabaseCommands helper.
 */
#include "ui/main/DatabaseCommandTarget.h"

#include "config/IniSettings.h"
#include "joblevel/JobLevelControl.h"
#include "ui/common/CommandIds.h"

using namespace CommandId;

// commands_ is built from dialogs_ and positionStore_, so both must stay declared before it;
// members are constructed in declaration order.
DatabaseCommandTarget::DatabaseCommandTarget(
    job_level::JobLevelControl& control, DatabaseHost& host, FrameDialogs& dialogs, QWidget* parent)
    : control_(control)
    , dialogs_(dialogs, parent)
    , commands_(host, dialogs_, control.mysql(), positionStore_, mySqlIni())
{
}

bool DatabaseCommandTarget::handlesCommand(int id) const
{
    return id == kMySqlSource || id == kOpenSQLite || id == kImportSqlFile;
}

CommandState DatabaseCommandTarget::commandState(int) const
{
    return {!control_.isRunning(), false};
}

void DatabaseCommandTarget::runCommand(int id)
{
    switch (id) {
    case kMySqlSource:
        commands_.setMySqlSource();
        break;
    case kOpenSQLite:
        // Only a zero result passes the opened file to the control.
        if (commands_.openSQLiteDatabase() == 0)
            control_.useSQLiteFile(commands_.openedSQLiteFile());
        break;
    case kImportSqlFile:
        commands_.importSqlFile(std::filesystem::current_path());
        break;
    default:
        break;
    }
}
