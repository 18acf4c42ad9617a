#pragma once

#include "db/DatabaseCommands.h"

class FrameDialogs;
class QWidget;

// The database commands' windows: the "Database Login" dialog, and the
// file chooser of the main window's dialogs.
class QtDatabaseDialogs : public DatabaseDialogs {
public:
    // The dialogs must outlive this object; parent may be absent.
    QtDatabaseDialogs(FrameDialogs& dialogs, QWidget* parent);

    Result editLogin(MySqlLoginFields& fields) override;
    std::optional<std::filesystem::path> chooseFile(const std::filesystem::path& initialFolder) override;
    std::string applicationTitle() const override { return "Editor"; }

private:
    FrameDialogs& dialogs_;
    QWidget* parent_;
};
