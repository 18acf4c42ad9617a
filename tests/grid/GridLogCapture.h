#pragma once

#include "base/FileIo.h"
#include "grid/GridLog.h"

#include <filesystem>
#include <string>
#include <unistd.h>

// Points the process-wide grid log at a fresh file of its own for the life of
// the object, so a test can read what was logged. Tests run as separate
// processes in one folder, hence the process id in the name.
class GridLogCapture {
public:
    GridLogCapture()
        : folder_(std::filesystem::temp_directory_path() / ("grid-log-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
        tarn::common::gridLog().start(folder_);
    }

    ~GridLogCapture()
    {
        tarn::common::gridLog().close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / tarn::common::GridLog::kFileName; }
    std::string text() const { return readWholeFile(file()).value_or("<unreadable>"); }
    // Starts over with an empty file.
    void clear() { tarn::common::gridLog().start(folder_); }

private:
    std::filesystem::path folder_;
};
