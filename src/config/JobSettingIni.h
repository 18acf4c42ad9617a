#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>
#include <string>

class IniFieldList;

// "JobSetting.ini": attributes given to every submitted job.
class JobSettingIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "JobSetting.ini";

    explicit JobSettingIni(const std::filesystem::path& folder);
    ~JobSettingIni() override;

    bool save();

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "JobSetting".
    int privilege {};
    std::string averageTime;
    std::string maxTime;
    int cores {};
    bool abortable {};

private:
    IniFieldList fields();
};
