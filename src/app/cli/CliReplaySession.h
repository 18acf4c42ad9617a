#pragma once

#include "app/cli/RunOptions.h"
#include "app/cli/RunSettingsProvider.h"
#include "base/DebugConsole.h"
#include "config/IniSettings.h"

#include <filesystem>
#include <iosfwd>
#include <memory>

namespace job_level {
class ReplayAgent;
}

// The replay agent as editor-cli uses it: the settings objects with their
// defaults (editor-cli reads and writes no settings file), the run's own
// options registered as settings that travel with a log, the replay output
// on standard error (errors and information; every level with trace), and
// the agent enabled. Everything is put back when it ends.
class CliReplaySession {
public:
    CliReplaySession(RunOptions& options, std::ostream& err, bool trace);
    ~CliReplaySession();
    CliReplaySession(const CliReplaySession&) = delete;
    CliReplaySession& operator=(const CliReplaySession&) = delete;

    job_level::ReplayAgent& agent();
    // Standard error for the command's own messages, on a line of their
    // own: the replay output leaves its last line open.
    std::ostream& messages();

private:
    class ErrorStream : public DebugOutput {
    public:
        explicit ErrorStream(std::ostream& err)
            : err_(err)
        {
        }
        // Lines end in "\n" on a terminal.
        void write(const std::string& text) override;
        void saveText(const std::string&) override { }
        // Ends the last line; the break the replay output puts before its
        // next line is then left out.
        void finish();
        std::ostream& stream() { return err_; }

    private:
        std::ostream& err_;
        bool lineOpen_ = false;
        bool lineEnded_ = false;
    };

    std::filesystem::path scratch_;
    std::unique_ptr<IniSettings> settings_;
    RunSettingsProvider runSettings_;
    ErrorStream output_;
};
