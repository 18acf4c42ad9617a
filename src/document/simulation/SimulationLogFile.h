#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// Reads a simulation log line by line and tells the byte offset of every
// line. Offsets are 64-bit: logs of long searches grow past 2 GB.
class SimulationLogFile {
public:
    enum class Read { Line, TooLong, End };

    // Longest line kept; a longer one is skipped as a whole (TooLong).
    static constexpr std::size_t kMaxLineLength = 16u << 20;

    // False when the file cannot be opened for reading.
    bool open(const std::filesystem::path& path);
    bool isOpen() const { return file_ != nullptr; }
    // False when the offset cannot be reached.
    bool seek(std::int64_t offset);
    // The offset of the next unread byte.
    std::int64_t position() const { return position_; }

    // The next line without its "\n" (and "\r" before it) in `line`. A last
    // line without a line end is a line too. End when nothing is left.
    Read readLine(std::string& line);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    bool fill();
    void skipHole();

    std::unique_ptr<std::FILE, Closer> file_;
    std::int64_t position_ = 0;
    std::string buffer_;
    std::size_t next_ = 0;
};
