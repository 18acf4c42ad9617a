#pragma once

#include "config/BaseIniParser.h"
#include "config/ReplayConfigProvider.h"

#include <array>
#include <filesystem>
#include <string>

class IniFieldList;
class ProviderFields;

// "GoMcts.ini": parameters of the UCT job-level search for Go. Provider "GOMCTS".
class GoMctsIni : public BaseIniParser, public ReplayConfigProvider {
public:
    static constexpr const char* kFileName = "GoMcts.ini";
    static constexpr const char* kProviderName = "GOMCTS";
    // The names of the "Pre-update Mode" values 0 to 4, in order.
    static constexpr std::array<const char*, 5> kPreUpdateModeNames = {"Only flag", "Virtual-all-equivalence",
        "Virtual-both-loss", "Virtual-leaf-equivalence", "Virtual-one-loss"};

    explicit GoMctsIni(const std::filesystem::path& folder);
    ~GoMctsIni() override;

    // Writes every key, section "Parameter" then "Constant".
    bool save();

    std::string encodeConfig() override;
    bool decodeConfig(const std::string& text) override;
    // Refuses a "Log Path" other than the current one unless it is a
    // relative path that stays below the working folder.
    std::string checkConfig(const std::string& text) override;

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    // Section "Parameter".
    int maxCores {}; // -1: unlimited
    int nodeLimit {};
    int delayedExpand {};
    int whiteSimulationTimes {};
    int blackSimulationTimes {};
    int aiVersion {};
    bool createLog {};
    bool loadLog {};
    bool checkIgnoredMoves {};
    bool checkAiVersion {};
    bool checkSimulationTimes {};
    std::string logPath;
    int uctNForVisitCount {};
    bool loadRootFromDb {};
    // Section "Constant".
    double uctConstant {};
    double vConstant {};
    int preUpdateMode {}; // index into kPreUpdateModeNames
    bool useAdditionalDbName {};
    bool useEnhancedFlag {};
    bool useDbVariance {};
    bool useKillerMove {};
    bool usePerformanceTest {};
    bool useHH {};

    // Not stored in the file; they travel only in the provider text.
    bool unstoredFlag1 = true;
    bool unstoredFlag2 = false;

private:
    IniFieldList fields();
    ProviderFields providerFields();
};
