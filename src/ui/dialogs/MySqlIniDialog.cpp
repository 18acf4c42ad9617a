/*
 * A login form over MySqlLoginFields. The constructor copies the five strings into edits, and
 * fields() reads them back. The dialog neither checks nor stores them, so after exec the caller
 * decides what to keep.
 */
#include "ui/dialogs/MySqlIniDialog.h"

#include "ui/dialogs/DialogControls.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

// The two text overloads convert in opposite directions, both as UTF-8.
QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

std::string text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

} // namespace

MySqlIniDialog::MySqlIniDialog(const MySqlLoginFields& fields, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Database Login"));
    auto* form = new QFormLayout(this);
    userName_ = addEdit(*form, 1180, QStringLiteral("User Name :"), text(fields.userName));
    password_ = addEdit(*form, 1181, QStringLiteral("Password :"), text(fields.password));
    // The echo mode only masks the display, and fields() still returns the password as typed.
    password_->setEchoMode(QLineEdit::Password);
    address_ = addEdit(*form, 1183, QStringLiteral("DataBase IP :"), text(fields.address));
    // The port stays text here and is not parsed.
    port_ = addEdit(*form, 1227, QStringLiteral("DataBase Port :"), text(fields.port));
    databaseName_ = addEdit(*form, 1184, QStringLiteral("DataBase Name :"), text(fields.databaseName));
    addOkCancel(*form, *this);
}

MySqlLoginFields MySqlIniDialog::fields() const
{
    // The brace order must follow the member order of MySqlLoginFields: user, password, address,
    // port, database name.
    return MySqlLoginFields {
        text(userName_), text(password_), text(address_), text(port_), text(databaseName_)};
}
