/*
 * Sends replay diagnostics to an optional console and an optional dump file. stream starts a line
 * for a level, adding a line break, timestamp and tag, and the ReplayStream it returns appends
 * text through write; when the level is off, that stream has no sink and drops the text. setDump
 * arms a dump path, and the file opens only on the first write that follows. Levels are filtered
 * through a table that buildLevelTable fills with plain and panic on and resetLevelTable clears.
 */
#include "replay/ReplayDebugOutput.h"

#include "base/Numbers.h"
#include "replay/ReplayClock.h"

#include <system_error>

namespace job_level {

ReplayStream& ReplayStream::operator<<(std::string_view text)
{
    // A sinkless stream drops everything, so callers can chain << whatever the level.
    if (sink_ && !text.empty())
        sink_->write(std::string(text));
    return *this;
}

ReplayStream& ReplayStream::operator<<(std::int64_t value)
{
    if (sink_)
        sink_->write(formatInt(value));
    return *this;
}

ReplayStream& ReplayStream::operator<<(bool value)
{
    return *this << (value ? "true" : "false");
}

ReplayDebugOutput::~ReplayDebugOutput()
{
    closeDump();
}

void ReplayDebugOutput::write(const std::string& text)
{
    if (text.empty())
        return;
    if (console_)
        console_->write(text);
    if (dumpOn()) {
        openPendingDump();
        if (dumpFile_.is_open())
            dumpFile_.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // This records whether the text ended mid-line, so stream starts the next entry on a fresh
    // line. Empty text returned earlier, so back() always has a character.
    lineOpen_ = text.back() != '\n';
}

void ReplayDebugOutput::saveText(const std::string& path)
{
    if (console_)
        console_->saveText(path);
}

void ReplayDebugOutput::clear()
{
    if (console_)
        console_->clear();
}

void ReplayDebugOutput::detach()
{
    closeDump();
    if (console_) {
        console_->reserved();
        console_->detach();
    }
}

void ReplayDebugOutput::reserved()
{
    if (console_)
        console_->reserved();
    if (dumpFile_.is_open())
        dumpFile_.flush();
}

void ReplayDebugOutput::setConsole(DebugOutput* console)
{
    console_ = console;
}

void ReplayDebugOutput::setDump(bool on)
{
    // Turning on again starts a new dump: the old one is closed and a name stamped now is armed,
    // with its time kept for the header written when the file opens.
    if (on) {
        LocalTime now = replayNow();
        std::filesystem::path path = logFolder_ / ("jl-" + formatFileStamp(now) + ".log");
        stream(kLevelInfo) << "start logging to " << path.string() << " ...";
        closeDump();
        dumpPath_ = path;
        dumpStartTime_ = formatTimestamp(now);
        return;
    }
    if (!dumpOn())
        return;
    // The path is copied before closeDump clears it, for the stop message.
    std::filesystem::path path = dumpPath_;
    closeDump();
    stream(kLevelInfo) << "stop logging to " << path.string() << " ...";
}

void ReplayDebugOutput::openPendingDump()
{
    if (dumpFile_.is_open())
        return;
    std::error_code ignored;
    // Folder errors are ignored; the is_open check below catches a dump that still cannot be
    // opened.
    if (dumpPath_.has_parent_path())
        std::filesystem::create_directories(dumpPath_.parent_path(), ignored);
    // Binary append keeps the "\r\n" line ends as written and adds to an existing file of the same
    // name.
    dumpFile_.open(dumpPath_, std::ios::binary | std::ios::app);
    if (!dumpFile_.is_open()) {
        // A dump that cannot be written is given up quietly; the console still gets the text.
        dumpPath_.clear();
        return;
    }
    dumpFile_ << "=== ReplayAgent Debug Output Dump " << dumpStartTime_ << " ===\r\n";
}

void ReplayDebugOutput::closeDump()
{
    if (dumpFile_.is_open()) {
        dumpFile_ << "\r\n\r\n";
        dumpFile_.flush();
        dumpFile_.close();
    }
    // Clearing these even when no file was open also disarms a dump that was armed but never
    // written.
    dumpPath_.clear();
    dumpStartTime_.clear();
}

void ReplayDebugOutput::buildLevelTable()
{
    levelOn_.fill(false);
    levelOn_[kLevelPlain] = true;
    levelOn_[kLevelPanic] = true;
    tableBuilt_ = true;
}

void ReplayDebugOutput::resetLevelTable()
{
    levelOn_.fill(false);
    tableBuilt_ = false;
}

bool ReplayDebugOutput::setLevelEnabled(int level, bool on)
{
    // Levels up to panic cannot be switched, and nothing can be switched before buildLevelTable;
    // both cases answer false.
    if (level <= kLevelPanic || level >= kLevelCount || !tableBuilt_)
        return false;
    levelOn_[static_cast<std::size_t>(level)] = on;
    return true;
}

bool ReplayDebugOutput::levelEnabled(int level) const
{
    // Levels outside the table read as off.
    return level >= 0 && level < kLevelCount && levelOn_[static_cast<std::size_t>(level)];
}

const char* ReplayDebugOutput::tag(int level)
{
    switch (level) {
    case kLevelPlain:
        return "";
    case kLevelPanic:
        return "[panic] ";
    case kLevelError:
        return "[error] ";
    case kLevelInfo:
        return "[info]  ";
    case kLevelDebug:
        return "[debug] ";
    case kLevelEvent:
        return "[event] ";
    case kLevelEventArgs:
        return "[evargs]";
    default:
        break;
    }
    // Numbered levels without a named case share the send and receive tags; any other level gets
    // no tag.
    if (level == 6 || level == 9 || (level >= 11 && level <= 18))
        return "[evsend]";
    if (level == 7 || level == 10 || (level >= 19 && level <= 26))
        return "[evrecv]";
    return "";
}

ReplayStream ReplayDebugOutput::stream(int level)
{
    // For a level that is off, the stream has no sink and no line break, timestamp or tag is
    // written.
    if (!levelEnabled(level))
        return ReplayStream(nullptr);
    if (lineOpen_)
        write("\r\n");
    if (timestamps_)
        write(formatTimestamp(replayNow()) + " ");
    write(tag(level));
    return ReplayStream(this);
}

ReplayStream ReplayDebugOutput::trace(int depthChange, int level)
{
    // Indentation is two spaces per depth. A decrease applies before the line and an increase
    // after it, so the lines that enter and leave a depth align. E.g. trace(1) prints at "" and
    // leaves "  ", and trace(-1) cuts back to "" and then prints. The prefix changes even when the
    // level is off.
    if (depthChange < 0) {
        std::size_t remove = 2 * static_cast<std::size_t>(-depthChange);
        tracePrefix_.resize(tracePrefix_.size() > remove ? tracePrefix_.size() - remove : 0);
    }
    ReplayStream out = stream(level);
    out << tracePrefix_;
    if (depthChange > 0)
        tracePrefix_.append(2 * static_cast<std::size_t>(depthChange), ' ');
    return out;
}

ReplayDebugOutput& replayOutput()
{
    static ReplayDebugOutput output;
    return output;
}

} // namespace job_level
