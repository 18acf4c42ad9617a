#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace broker {

// The broker's accounts: one line per user, "NAME:HASH", where HASH is
// libsodium's crypto_pwhash_str text (Argon2id with its own random salt and
// cost parameters), so the file never holds a password. Names are 1 to 64
// letters, digits, "_", "-" or ".".
class AccountStore {
public:
    // Reads the file; a missing file is an empty store. Nothing and a
    // message when the file cannot be read or a line is malformed.
    static std::optional<AccountStore> load(const std::filesystem::path& file, std::string& error);

    static bool validName(std::string_view name);

    // Whether name is an account whose password is password. Takes about a
    // tenth of a second by design (the hash's cost).
    bool verify(std::string_view name, std::string_view password) const;
    bool contains(std::string_view name) const;
    std::size_t size() const { return hashes_.size(); }

    // Adds the account or replaces its password, and writes the file
    // (owner-only permissions, replaced atomically).
    bool setPassword(std::string_view name, std::string_view password, std::string& error);

private:
    explicit AccountStore(std::filesystem::path file);
    bool save(std::string& error) const;

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> hashes_;
};

} // namespace broker
