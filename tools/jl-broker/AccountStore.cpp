/*
 * Keeps the broker's accounts as a name-sorted map from user name to libsodium password-hash
 * string, read from and written back to one file. load must run first: it initialises libsodium,
 * which verify and setPassword then rely on, and binds the store to its file even when the file
 * does not exist yet. verify checks a password against the stored string, and hashes anyway for
 * unknown names. setPassword hashes a new password into the map and then rewrites the whole file
 * through save, which writes a ".tmp" sibling and renames it over the file.
 */
#include "jl-broker/AccountStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace broker {

namespace {

// The only length limit on names, checked by validName and quoted in setPassword's error text.
constexpr std::size_t kMaxNameLength = 64;

bool initSodium()
{
    return sodium_init() >= 0;
}

// A write may take only part of the text, so the loop keeps writing the rest; EINTR is retried and
// any other error gives false.
bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

AccountStore::AccountStore(std::filesystem::path file)
    : file_(std::move(file))
{
}

// Only these characters pass, so a name never holds the ':' that separates it from the hash in the
// file. For example "ann.b-2" passes while "ann b" and a 65-character name fail.
bool AccountStore::validName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// Lines are counted from 1, including blank and '#' lines, so the error names the real line in the
// file. For a name that appears twice, the later line wins.
std::optional<AccountStore> AccountStore::load(const std::filesystem::path& file, std::string& error)
{
    if (!initSodium()) {
        error = "cannot initialise libsodium";
        return std::nullopt;
    }
    AccountStore store(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A stream that cannot open a missing file gives an empty store, which the first
        // setPassword then creates; an existing but unreadable file is an error.
        if (!std::filesystem::exists(file))
            return store;
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        // The hash text must be shorter than crypto_pwhash_STRBYTES, the buffer size libsodium's
        // hash strings fit into with their terminator.
        if (colon == std::string::npos || !validName(name)
            || line.size() - colon - 1 >= crypto_pwhash_STRBYTES) {
            error = file.string() + ":" + std::to_string(number) + ": not an account line";
            return std::nullopt;
        }
        store.hashes_[name] = line.substr(colon + 1);
    }
    return store;
}

bool AccountStore::contains(std::string_view name) const
{
    return hashes_.find(name) != hashes_.end();
}

bool AccountStore::verify(std::string_view name, std::string_view password) const
{
    auto found = hashes_.find(name);
    if (found == hashes_.end()) {
        // Spend the same effort as for a real account, so the answer's delay
        // does not tell which names exist.
        char dummy[crypto_pwhash_STRBYTES];
        [[maybe_unused]] int spent = crypto_pwhash_str(dummy, password.data(), password.size(),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
        return false;
    }
    // The salt and cost are read back from the stored string itself, and 0 means the password
    // matches.
    return crypto_pwhash_str_verify(found->second.c_str(), password.data(), password.size()) == 0;
}

// The map is updated before save, so if the write fails the new hash stays in memory but not in
// the file.
bool AccountStore::setPassword(std::string_view name, std::string_view password, std::string& error)
{
    if (!validName(name)) {
        error = "a user name is 1 to 64 letters, digits, '_', '-' or '.'";
        return false;
    }
    if (password.empty()) {
        error = "the password is empty";
        return false;
    }
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0) {
        error = "not enough memory to hash the password";
        return false;
    }
    hashes_[std::string(name)] = hash;
    return save(error);
}

// The file is rebuilt from the map alone, sorted by name, so '#' lines from the loaded file are
// not kept.
bool AccountStore::save(std::string& error) const
{
    std::string text;
    for (const auto& [name, hash] : hashes_)
        text += name + ":" + hash + "\n";
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    // fchmod is needed because O_CREAT's mode only applies to a newly created file and is masked
    // by the umask; fsync runs before rename so that the renamed file already holds its contents.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // close runs first so the descriptor is released even when an earlier step failed.
    written = ::close(fd) == 0 && written;
    // On any failure the temporary file is removed and the old file is left in place.
    if (!written || ::rename(temporary.c_str(), file_.c_str()) != 0) {
        error = "cannot write " + file_.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace broker
