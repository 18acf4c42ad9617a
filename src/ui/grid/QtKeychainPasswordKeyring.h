#pragma once

#include "ui/grid/PasswordKeyring.h"

// The desktop keyring through QtKeychain (the Secret Service or KWallet),
// under the service "Editor". It never falls back to a file in clear: with
// no keyring reachable, nothing is kept.
class QtKeychainPasswordKeyring : public PasswordKeyring {
public:
    std::optional<QString> readPassword(const QString& user) override;
    bool writePassword(const QString& user, const QString& password) override;
    void removePassword(const QString& user) override;
};
