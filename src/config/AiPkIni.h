#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>

class IniFieldList;

// "AiPk.ini": kept only so that the file is read and written back; no part of
// this program uses the values.
class AiPkIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "AiPk.ini";

    explicit AiPkIni(const std::filesystem::path& folder);
    ~AiPkIni() override;

    bool save();

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "AiPkVersion".
    int versionA {};
    int coreA {};
    int versionB {};
    int coreB {};

private:
    IniFieldList fields();
};
