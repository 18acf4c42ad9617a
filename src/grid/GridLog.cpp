/*
 * Formats the grid client's log lines and writes them to a file guarded by a mutex, after
 * stripping control characters from each message and masking PASSWORD content. One process-wide
 * GridLog is reached through gridLog(); start() opens the file and resets the threshold, and
 * write() drops lines above the threshold.
 */
#include "grid/GridLog.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace tarn::common {

namespace {

constexpr std::string_view kPasswordOpen = "<PASSWORD>";
constexpr std::string_view kPasswordClose = "</PASSWORD>";
constexpr std::string_view kMask = "********";

constexpr const char* kNullDevice = "/dev/null";

// Copies text with each PASSWORD element's content replaced by kMask while keeping the tags:
// "a<PASSWORD>x</PASSWORD>b" gives "a<PASSWORD>********</PASSWORD>b".
std::string maskPasswords(const std::string& text)
{
    std::string out;
    std::size_t pos = 0;
    std::size_t firstOpen = text.find(kPasswordOpen);
    std::size_t firstClose = text.find(kPasswordClose);
    // A closing tag before any opening one means the text starts inside a password, so everything
    // before it is masked: "ret</PASSWORD>x" gives "********</PASSWORD>x".
    if (firstClose != std::string::npos && (firstOpen == std::string::npos || firstClose < firstOpen)) {
        out += kMask;
        pos = firstClose;
    }
    while (true) {
        std::size_t open = text.find(kPasswordOpen, pos);
        if (open == std::string::npos)
            break;
        std::size_t contentStart = open + kPasswordOpen.size();
        out.append(text, pos, contentStart - pos);
        out += kMask;
        std::size_t close = text.find(kPasswordClose, contentStart);
        // No closing tag: the rest of the text is masked, and nothing after the mask is copied.
        if (close == std::string::npos)
            return out;
        pos = close;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace

std::string cleanLogMessage(std::string_view message)
{
    std::string printable;
    printable.reserve(message.size());
    for (char c : message) {
        auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and DEL are dropped, so UTF-8 sequences stay whole; masking runs
        // afterwards, so a tag split by a line break is still found.
        if (byte >= 0x20 && byte != 0x7F)
            printable += c;
    }
    return maskPasswords(printable);
}

std::string formatGridLogLine(int level, std::string_view tag, std::string_view message, std::time_t time)
{
    std::tm local {};
    localtime_r(&time, &local);
    std::ostringstream timeText;
    // The classic locale makes %c independent of the user's locale settings.
    timeText.imbue(std::locale::classic());
    timeText << std::put_time(&local, "%c");

    std::string bracketedTag;
    bracketedTag.reserve(tag.size() + 2);
    bracketedTag += '[';
    bracketedTag += tag;
    bracketedTag += ']';

    std::ostringstream line;
    line.imbue(std::locale::classic());
    // Each setw pads only the item that follows and never truncates: a level 3 line begins "
    // [3]", and a message longer than 30 characters is written whole.
    line << std::setw(4) << "[" << level << "]" << std::setw(10) << bracketedTag << std::setw(30)
         << cleanLogMessage(message) << std::setw(20) << timeText.str() << "\r\n";
    return line.str();
}

bool GridLog::start(const std::filesystem::path& folder)
{
    bool opened = open(folder / kFileName);
    setThreshold(kDefaultThreshold);
    return opened;
}

bool GridLog::open(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex_);
    file_.close();
    file_.clear();
    file_.open(file, std::ios::binary | std::ios::trunc);
    if (file_.is_open())
        return true;
    file_.clear();
    // The null device keeps file_ open, so lines are written and go nowhere; after close() write()
    // skips them instead.
    file_.open(kNullDevice, std::ios::binary);
    return false;
}

void GridLog::close()
{
    std::lock_guard lock(mutex_);
    file_.close();
}

void GridLog::setThreshold(int threshold)
{
    std::lock_guard lock(mutex_);
    threshold_ = threshold;
}

int GridLog::threshold() const
{
    std::lock_guard lock(mutex_);
    return threshold_;
}

void GridLog::write(int level, std::string_view tag, std::string_view message)
{
    std::lock_guard lock(mutex_);
    if (level > threshold_ || !file_.is_open())
        return;
    file_ << formatGridLogLine(level, tag, message, std::time(nullptr));
    // Flushing each line keeps the file complete up to the last line if the process dies.
    file_.flush();
}

GridLog& gridLog()
{
    // Constructed on first use, which the language makes thread-safe.
    static GridLog log;
    return log;
}

void gridLogWrite(int level, std::string_view tag, std::string_view message)
{
    gridLog().write(level, tag, message);
}

} // namespace tarn::common
