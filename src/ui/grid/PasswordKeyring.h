#pragma once

#include <QString>
#include <optional>

// Where a remembered grid password is kept: the desktop's keyring, never a
// file or the per-user store. Every call waits for the keyring's answer.
class PasswordKeyring {
public:
    virtual ~PasswordKeyring() = default;
    // The password kept for the user, or nothing (none kept, or no keyring).
    virtual std::optional<QString> readPassword(const QString& user) = 0;
    // False when it could not be kept (no keyring, or the keyring refused).
    virtual bool writePassword(const QString& user, const QString& password) = 0;
    virtual void removePassword(const QString& user) = 0;
};
