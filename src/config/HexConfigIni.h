#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>
#include <string>

class IniFieldList;

// "HexConfig.ini": kept only so that the file is read and written back; no
// part of this program uses the values.
class HexConfigIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "HexConfig.ini";

    explicit HexConfigIni(const std::filesystem::path& folder);
    ~HexConfigIni() override;

    bool save();

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "JobSetting".
    std::string aiName;
    std::string solverTime;
    std::string aiVersion;
    int cores {};
    int nSet {}; // read from "NSet", written as "Nset"
    std::string nShm;
    std::string shmSize;
    int genmoveTime {};
    bool useNN {};

private:
    IniFieldList fields();
};
