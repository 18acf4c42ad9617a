#pragma once

#include "base/FileIo.h"
#include "grid/GridLog.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>

// Points the process-wide grid log at a fresh file of its own for the life of
// the object, so a test can read what was logged.
class GridLogCapture {
public:
    GridLogCapture() { tarn::common::gridLog().start(folder_.path()); }
    ~GridLogCapture() { tarn::common::gridLog().close(); }

    const std::filesystem::path& folder() const { return folder_.path(); }
    std::filesystem::path file() const { return folder_.path() / tarn::common::GridLog::kFileName; }
    std::string text() const { return readWholeFile(file()).value_or("<unreadable>"); }
    // Starts over with an empty file.
    void clear() { tarn::common::gridLog().start(folder_.path()); }

private:
    TempFolder folder_;
};
