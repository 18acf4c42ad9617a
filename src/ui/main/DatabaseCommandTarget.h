#pragma once

#include "db/DatabaseCommands.h"
#include "db/SQLiteAdaptor.h"
#include "ui/common/CommandTarget.h"
#include "ui/dialogs/QtDatabaseDialogs.h"

class DatabaseHost;
class FrameDialogs;
class QWidget;

namespace job_level {
class JobLevelControl;
}

// The database commands of the window: "Set MySQL dataBase IP source"
// (the "Database Login" dialog, then a connection of the run's MySQL
// adaptor), "Open SQLite database on localhost" (the file then holds the
// next run's tables when no MySQL server is configured) and "import sql
// file" (a script run on the MySQL connection). None of them is offered
// while a run is going: each would pull the database from under it.
class DatabaseCommandTarget : public CommandTarget {
public:
    // Everything given must outlive the target.
    DatabaseCommandTarget(
        job_level::JobLevelControl& control, DatabaseHost& host, FrameDialogs& dialogs, QWidget* parent);

    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

private:
    job_level::JobLevelControl& control_;
    QtDatabaseDialogs dialogs_;
    // The document's own SQLite connection, to the file last opened.
    SQLiteAdaptor positionStore_;
    DatabaseCommands commands_;
};
