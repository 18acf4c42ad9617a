#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>

class IniFieldList;

// "SingleThread.ini": the single-thread probe of the job-level search.
class SingleThreadIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "SingleThread.ini";

    explicit SingleThreadIni(const std::filesystem::path& folder);
    ~SingleThreadIni() override;

    bool save();

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "Parameter".
    int nodeLimit {};
    bool enableSingleThread {};
    int threadCount {};

private:
    IniFieldList fields();
};
