/*
 * Implements DatabaseDialogs with Qt. The login is edited in a modal MySqlIniDialog, and files are
 * chosen through the shared FrameDialogs, so whatever answers FrameDialogs answers this chooser
 * too.
 */
#include "ui/dialogs/QtDatabaseDialogs.h"

#include "ui/dialogs/FrameDialogs.h"
#include "ui/dialogs/MySqlIniDialog.h"

#include <QFile>

QtDatabaseDialogs::QtDatabaseDialogs(FrameDialogs& dialogs, QWidget* parent)
    : dialogs_(dialogs)
    , parent_(parent)
{
}

DatabaseDialogs::Result QtDatabaseDialogs::editLogin(MySqlLoginFields& fields)
{
    MySqlIniDialog dialog(fields, parent_);
    // On cancel the caller's fields stay untouched.
    if (dialog.exec() != QDialog::Accepted)
        return Result::Cancel;
    fields = dialog.fields();
    return Result::Ok;
}

std::optional<std::filesystem::path> QtDatabaseDialogs::chooseFile(const std::filesystem::path& initialFolder)
{
    std::optional<QString> chosen = dialogs_.chooseFileIn(
        parent_, QString(), QFile::decodeName(QByteArray::fromStdString(initialFolder.string())));
    if (!chosen)
        return std::nullopt;
    return std::filesystem::path(QFile::encodeName(*chosen).toStdString());
}
