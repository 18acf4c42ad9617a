#pragma once

#include "base/FileIo.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

// A fresh folder of its own below the system's temporary folder (tests run
// in parallel), removed with everything in it when the object goes. Every
// test that needs files takes its folder from here.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "editor-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::string read(const std::string& name) const
    {
        return readWholeFile(path_ / name).value_or("<missing>");
    }
    void write(const std::string& name, const std::string& text) const
    {
        writeFileAtomically(path_ / name, text);
    }

    std::set<std::string> fileNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};
