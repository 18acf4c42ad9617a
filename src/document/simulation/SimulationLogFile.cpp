/*
 * Reads a log through a buffer that fill() extends by up to 64 KiB at a time, so readLine can
 * search for "\n" with memchr while position_ tracks the file offset of the next unread byte.
 * open() and seek() both empty the buffer and reset next_, because buffered bytes no longer match
 * the stream afterwards. Once a line outgrows kMaxLineLength, readLine stops keeping its text and
 * calls skipHole() to jump over the zero-filled regions of sparse files with SEEK_DATA.
 */
#include "document/simulation/SimulationLogFile.h"

#include <cerrno>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace {
constexpr std::size_t kChunk = 1u << 16;
}

bool SimulationLogFile::open(const std::filesystem::path& path)
{
    std::error_code error;
    const bool folder = std::filesystem::is_directory(path, error);
    // A directory is never passed to fopen, so opening one leaves isOpen() false; resetting file_
    // closes any file opened before.
    file_.reset(folder ? nullptr : std::fopen(path.c_str(), "rb"));
    position_ = 0;
    buffer_.clear();
    next_ = 0;
    return file_ != nullptr;
}

bool SimulationLogFile::seek(std::int64_t offset)
{
    if (!file_ || offset < 0 || fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    position_ = offset;
    buffer_.clear();
    next_ = 0;
    return true;
}

bool SimulationLogFile::fill()
{
    // Consumed bytes are dropped first, so any unread tail stays in front of the newly read chunk.
    buffer_.erase(0, next_);
    next_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kChunk);
    const std::size_t got = std::fread(buffer_.data() + kept, 1, kChunk, file_.get());
    buffer_.resize(kept + got);
    // A read error and the end of the file both give false, and readLine treats both as the end.
    return got > 0;
}

void SimulationLogFile::skipHole()
{
    // Only called with the buffer used up, so the stream stands at position_.
    const int descriptor = fileno(file_.get());
    // SEEK_DATA answers the first offset at or after position_ that holds data, so a larger answer
    // means a hole lies between them.
    const off_t data = lseek(descriptor, static_cast<off_t>(position_), SEEK_DATA);
    if (data > static_cast<off_t>(position_))
        seek(static_cast<std::int64_t>(data));
    else if (data < 0 && errno == ENXIO) // nothing but a hole up to the end
        seek(static_cast<std::int64_t>(lseek(descriptor, 0, SEEK_END)));
    else
        fseeko(file_.get(), static_cast<off_t>(position_), SEEK_SET);
}

SimulationLogFile::Read SimulationLogFile::readLine(std::string& line)
{
    line.clear();
    if (!file_)
        return Read::End;
    bool tooLong = false;
    bool any = false;
    for (;;) {
        // A hole of a sparse file reads as zeros, which hold no line end: a
        // line too long to keep skips it instead of reading it.
        if (tooLong && next_ == buffer_.size())
            skipHole();
        // With the buffer used up and nothing left to read, the line ends at the end of the file;
        // because any is set, a last line without "\n" still counts.
        if (next_ == buffer_.size() && !fill())
            break;
        any = true;
        const char* start = buffer_.data() + next_;
        const std::size_t available = buffer_.size() - next_;
        const void* found = std::memchr(start, '\n', available);
        // Without a "\n" in the buffer, the whole unread rest is taken and the loop refills and
        // goes on searching.
        const std::size_t length
            = found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : available;
        if (!tooLong) {
            // The limit applies to the whole line: with 16 777 000 bytes kept, a further piece of
            // 300 gives 16 777 300, which is above 16 777 216, so the text gathered so far is
            // dropped.
            if (line.size() + length > kMaxLineLength) {
                tooLong = true;
                line.clear();
            } else {
                line.append(start, length);
            }
        }
        // Skipped bytes advance both cursors too, so position() stays the true file offset.
        next_ += length;
        position_ += static_cast<std::int64_t>(length);
        if (found) {
            ++next_;
            ++position_;
            break;
        }
    }
    if (!any)
        return Read::End;
    if (tooLong)
        return Read::TooLong;
    // Only one "\r", directly before the line end, is removed.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return Read::Line;
}
