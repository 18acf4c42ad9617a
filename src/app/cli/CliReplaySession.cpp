/*
 * Sets up the shared replay agent and its debug output for one editor-cli command, and the
 * destructor undoes that setup. Replay text passes through ErrorStream, which drops a carriage
 * return before a line feed and remembers whether its last line is still open. messages() uses
 * that to end the line before the command writes its own text.
 */
#include "app/cli/CliReplaySession.h"

#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"

#include <cstdlib>
#include <ostream>
#include <system_error>

void CliReplaySession::ErrorStream::write(const std::string& text)
{
    if (text.empty())
        return;
    // A bare "\r\n" right after finish() is swallowed, since finish already ended that line.
    if (lineEnded_ && text == "\r\n") {
        lineEnded_ = false;
        return;
    }
    lineEnded_ = false;
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a carriage return directly before a line feed is dropped: "a\r\nb" becomes "a\nb",
        // while a lone or final "\r" stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += text[i];
    }
    err_ << line << std::flush;
    lineOpen_ = text.back() != '\n';
}

void CliReplaySession::ErrorStream::finish()
{
    if (!lineOpen_)
        return;
    err_ << "\n";
    lineOpen_ = false;
    lineEnded_ = true;
}

CliReplaySession::CliReplaySession(RunOptions& options, std::ostream& err, bool trace)
    : runSettings_(options)
    , output_(err)
{
    // The settings objects need a folder; one that is never created keeps
    // them at their defaults and writes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "editor-cli-XXXXXX").string();
    // mkdtemp fills in the Xs in place; only on success does scratch_ hold a folder for the
    // destructor to remove.
    if (::mkdtemp(pattern.data()))
        scratch_ = pattern;
    settings_ = std::make_unique<IniSettings>(scratch_ / "ini");
    job_level::ReplayDebugOutput& output = job_level::replayOutput();
    output.setConsole(&output_);
    output.buildLevelTable();
    output.setLevelEnabled(job_level::kLevelError, true);
    output.setLevelEnabled(job_level::kLevelInfo, true);
    // With trace, every level from kLevelDebug up to kLevelCount is enabled as well.
    for (int level = job_level::kLevelDebug; trace && level < job_level::kLevelCount; ++level)
        output.setLevelEnabled(level, true);
    agent().enable();
}

CliReplaySession::~CliReplaySession()
{
    job_level::ReplayAgent& replay = agent();
    replay.releaseRun();
    replay.reset();
    replay.disable();
    job_level::ReplayDebugOutput& output = job_level::replayOutput();
    output.resetLevelTable();
    output.setConsole(nullptr);
    output_.finish();
    settings_.reset();
    std::error_code ignored;
    // The error_code overload keeps remove_all from throwing inside the destructor.
    if (!scratch_.empty())
        std::filesystem::remove_all(scratch_, ignored);
}

std::ostream& CliReplaySession::messages()
{
    output_.finish();
    return output_.stream();
}

job_level::ReplayAgent& CliReplaySession::agent()
{
    return job_level::replayAgent();
}
