#pragma once

#include "config/BaseIniParser.h"

#include <filesystem>
#include <string>

class IniFieldList;

// "Broker.ini": the address of the grid broker.
class BrokerIni : public BaseIniParser {
public:
    static constexpr const char* kFileName = "Broker.ini";

    explicit BrokerIni(const std::filesystem::path& folder);
    ~BrokerIni() override;

    bool save();

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "Broker Setting".
    int port {};
    std::string ip;

private:
    IniFieldList fields();
};
