/*
 * Loads and saves the grid login fields: the user name lives in the per-user settings of "Editor"
 * and the password in the keyring under that user name. login passes the fields to the grid
 * operations first and only then updates what is remembered.
 */
#include "ui/grid/GridLogin.h"

#include "base/DebugConsole.h"
#include "grid/OperationInterfaceExtension.h"
#include "ui/grid/PasswordKeyring.h"

#include <QSettings>

namespace {

const QString kUserKey = QStringLiteral("GridSystem/Username");
const QString kClearPasswordKey = QStringLiteral("GridSystem/Password");

} // namespace

GridLogin::GridLogin(tarn::client::OperationInterfaceExtension& operations, PasswordKeyring& keyring)
    : operations_(operations)
    , keyring_(keyring)
{
}

GridLogin::Fields GridLogin::remembered() const
{
    Fields fields;
    fields.user = QSettings(QStringLiteral("Editor"), QStringLiteral("Editor")).value(kUserKey).toString();
    if (fields.user.isEmpty())
        return fields;
    fields.remember = true;
    // A user whose password the keyring lacks opens with an empty password.
    fields.password = keyring_.readPassword(fields.user).value_or(QString());
    return fields;
}

void GridLogin::login(const Fields& fields)
{
    operations_.login(fields.user.toStdString(), fields.password.toStdString(), std::string());
    QSettings settings(QStringLiteral("Editor"), QStringLiteral("Editor"));
    settings.remove(kClearPasswordKey);
    const QString previous = settings.value(kUserKey).toString();
    if (fields.remember) {
        settings.setValue(kUserKey, fields.user);
        // Switching to another user drops the previous user's keyring entry, so only one password
        // is kept.
        if (!previous.isEmpty() && previous != fields.user)
            keyring_.removePassword(previous);
        if (!keyring_.writePassword(fields.user, fields.password))
            debugConsole() << "No keyring could keep the grid password; it is not remembered.\r\n";
    } else {
        settings.remove(kUserKey);
        if (!previous.isEmpty())
            keyring_.removePassword(previous);
        // With remembering off, both the previous user's password and the current user's password
        // are removed.
        keyring_.removePassword(fields.user);
    }
}
