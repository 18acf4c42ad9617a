#pragma once

#include <QString>

class PasswordKeyring;
namespace tarn::client {
class OperationInterfaceExtension;
}

// What the login dialog shows and does, apart from the window: the
// remembered user name (per-user store, "GridSystem"/"Username") with its
// password from the keyring, and the login with "Remember me". A password is
// never written to the per-user store; one left there by an older version is
// removed at the next login.
class GridLogin {
public:
    struct Fields {
        QString user;
        QString password;
        bool remember = false;
    };

    GridLogin(tarn::client::OperationInterfaceExtension& operations, PasswordKeyring& keyring);

    // The fields the dialog opens with: empty unless a user name is remembered.
    Fields remembered() const;
    // Logs in (the user name must not be empty) and remembers the user and
    // password, or forgets them. A password the keyring cannot keep is not
    // remembered; the user name still is.
    void login(const Fields& fields);

private:
    tarn::client::OperationInterfaceExtension& operations_;
    PasswordKeyring& keyring_;
};
