/*
 * Test double of PasswordKeyring that keeps passwords in a map owned by the test, so a test can
 * preset and check exactly what was stored.
 */
#pragma once

#include "ui/grid/PasswordKeyring.h"

#include <QString>
#include <map>

// A keyring kept in memory; without a keyring every write is refused.
class FakeKeyring : public PasswordKeyring {
public:
    explicit FakeKeyring(std::map<QString, QString>& store, bool reachable = true)
        : store_(store)
        , reachable_(reachable)
    {
    }
    std::optional<QString> readPassword(const QString& user) override
    {
        auto found = store_.find(user);
        // An unknown user reads as nullopt.
        return found == store_.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    bool writePassword(const QString& user, const QString& password) override
    {
        if (!reachable_)
            return false;
        store_[user] = password;
        return true;
    }
    void removePassword(const QString& user) override { store_.erase(user); }

private:
    // Held by reference: the test's map must outlive this keyring.
    std::map<QString, QString>& store_;
    bool reachable_;
};
