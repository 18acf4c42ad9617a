#pragma once

#include "config/BaseIniParser.h"
#include "config/ReplayConfigProvider.h"

#include <filesystem>
#include <map>
#include <string>

class IniFieldList;
class ProviderFields;

// "Connect6Mcts.ini": kept for its file and its provider text "C6MCTS"; no
// other part of this program uses the values.
class Connect6MctsIni : public BaseIniParser, public ReplayConfigProvider {
public:
    static constexpr const char* kFileName = "Connect6Mcts.ini";
    static constexpr const char* kProviderName = "C6MCTS";

    explicit Connect6MctsIni(const std::filesystem::path& folder);
    ~Connect6MctsIni() override;

    bool save();

    std::string encodeConfig() override;
    bool decodeConfig(const std::string& text) override;

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "Parameter".
    int maxCores {};
    int nodeLimit {};
    int delayedExpand {};
    int aiVersion {};
    int sleepTimer {}; // read from "Sleep Timer", written as "DbKey Sleep"
    // Section "Constant".
    double uctConstant {};
    double vConstant {};
    // Sections "X" and "V": one real per situation key.
    std::map<std::string, double> xTable;
    std::map<std::string, double> vTable;

private:
    IniFieldList fields();
    ProviderFields providerFields();
};
