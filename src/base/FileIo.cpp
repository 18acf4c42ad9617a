#include "base/FileIo.h"

#include "base/FreshPages.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// The size of a file from which on reading it takes a second thread.
constexpr std::size_t kWorthAThread = std::size_t {4} << 20;

bool fail(std::string* error, const std::string& step, const std::filesystem::path& path)
{
    if (error)
        *error = step + " " + path.string() + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, std::string_view content)
{
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, p, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The process's file mode mask. Read from the kernel's status of the
// process, because setting the mask to read it back would, for an instant,
// change the mode of files that other threads create.
mode_t processUmask()
{
    if (std::ifstream status("/proc/self/status"); status) {
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Umask:", 0) == 0)
                return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Reads a large file's two halves into its text at once, the second on a
// thread of its own: copying a record of many megabytes out of the
// system's cache took longer than making its pages. Returns how many bytes
// from the start came without a gap: the text's size, or less when the
// file shrank, a read failed or no thread could start; the caller reads on
// from there and meets any failure itself.
std::size_t readHalves(int fd, std::string& content)
{
    auto readRange = [fd, &content](std::size_t from, std::size_t to) {
        std::size_t at = from;
        while (at < to) {
            const ssize_t got = ::pread(fd, content.data() + at, to - at, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            at += static_cast<std::size_t>(got);
        }
        return at;
    };
    const std::size_t middle = content.size() / 2;
    std::size_t secondEnd = middle;
    std::thread helper;
    try {
        helper = std::thread([&] { secondEnd = readRange(middle, content.size()); });
    } catch (const std::system_error&) {
        return 0;
    }
    const std::size_t firstEnd = readRange(0, middle);
    helper.join();
    return firstEnd < middle ? firstEnd : secondEnd;
}

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* error)
{
    // The file is opened first and then checked, so the check and the read
    // see the same file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(error, "cannot open", path);
        return std::nullopt;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        if (error)
            *error = path.string() + (folder ? " is a folder, not a file" : " is not a regular file");
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    prepareFreshPages(content.data(), content.capacity());
    // Read straight into the text: its bytes are zeroed once by the
    // resize, in pages made already, and copied once.
    content.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    if (content.size() >= kWorthAThread) {
        have = readHalves(fd, content);
        if (::lseek(fd, static_cast<off_t>(have), SEEK_SET) < 0) {
            const int savedErrno = errno;
            ::close(fd);
            errno = savedErrno;
            fail(error, "cannot read", path);
            return std::nullopt;
        }
    }
    for (;;) {
        // A file that grew since it was checked is read to its new end.
        char more[65536];
        const bool full = have == content.size();
        ssize_t got
            = full ? ::read(fd, more, sizeof more) : ::read(fd, content.data() + have, content.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int savedErrno = errno;
            ::close(fd);
            errno = savedErrno;
            fail(error, "cannot read", path);
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (full)
            content.append(more, static_cast<std::size_t>(got));
        have += static_cast<std::size_t>(got);
    }
    content.resize(have);
    ::close(fd);
    return content;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error)
{
    std::filesystem::path folder = path.parent_path();
    std::string hiddenName = ".";
    hiddenName += path.filename().string();
    hiddenName += ".XXXXXX";
    std::string pattern = (folder / hiddenName).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail(error, "cannot create a temporary file for", path);
    const std::filesystem::path temporary(pattern);

    mode_t mode = 0644;
    struct stat existing { };
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        mode = 0666 & ~processUmask();
    }
    bool ok = writeAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return fail(error, "cannot write", path);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return fail(error, "cannot replace", path);
    }
    return true;
}
