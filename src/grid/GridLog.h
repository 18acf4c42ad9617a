#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace tarn::common {

// The line log of the grid client's traffic. Levels in use: 0 a message could
// not be read; 2 trouble on the socket; 3 events and the flow of packets;
// 4 the raw text read and written. Until a file is opened, lines go nowhere.
class GridLog {
public:
    static constexpr const char* kFileName = "Editorlog.txt";
    static constexpr int kDefaultThreshold = 4;

    // The application's start: opens folder/"Editorlog.txt" and sets the
    // threshold to 4. Returns whether the file itself could be opened.
    bool start(const std::filesystem::path& folder);
    // Opens file for writing, truncating it; when it cannot be opened the
    // null device is used instead and false is returned.
    bool open(const std::filesystem::path& file);
    void close();

    // Lines of a level greater than the threshold are not written.
    void setThreshold(int threshold);
    int threshold() const;

    // Writes formatGridLogLine() for the current local time and flushes.
    void write(int level, std::string_view tag, std::string_view message);

private:
    mutable std::mutex mutex_;
    std::ofstream file_;
    int threshold_ = kDefaultThreshold;
};

// The process-wide grid log.
GridLog& gridLog();

// The entry point of the grid client: gridLog().write(level, tag, message).
void gridLogWrite(int level, std::string_view tag, std::string_view message);

// One log line: "[" right-aligned in width 4, the level, "]", "[" + tag + "]"
// right-aligned in width 10, the message right-aligned in width 30, the
// local time as "%c" prints it in the "C" locale right-aligned in width 20,
// then "\r\n". Control characters are removed from the message (a printed
// document becomes one line) and the content of every PASSWORD element is
// masked.
std::string formatGridLogLine(int level, std::string_view tag, std::string_view message, std::time_t time);

// The message as it is logged: without control characters, PASSWORD content
// replaced by "********". An opening tag without its closing tag masks to the
// end of the text, a closing tag without its opening tag from the start, so
// a document cut into chunks leaks no part of the password either.
std::string cleanLogMessage(std::string_view message);

} // namespace tarn::common
