#pragma once

#include "config/BaseIniParser.h"
#include "config/ReplayConfigProvider.h"

#include <filesystem>
#include <map>
#include <string>

class IniFieldList;
class ProviderFields;

// "Connect6Pns.ini": kept for its file and its provider text "C6PNS"; no other
// part of this program uses the values. Its sleep value lives in "Bfs.ini":
// read from "DBKey Sleep" of section "Parameter", written as "Sleep Timer" of
// section "Parameter-Connect6".
class Connect6PnsIni : public BaseIniParser, public ReplayConfigProvider {
public:
    static constexpr const char* kFileName = "Connect6Pns.ini";
    static constexpr const char* kProviderName = "C6PNS";

    explicit Connect6PnsIni(const std::filesystem::path& folder);
    ~Connect6PnsIni() override;

    // Writes "Connect6Pns.ini" and the sleep value into "Bfs.ini".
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
    int kBand {};
    int selectPolicy {};
    bool useAes {};
    bool displayWorseCase {};
    bool displayBestCase {};
    bool displayActualCase {};
    bool displayJob {};
    bool displayAbValue {};
    bool displayAbPnDn {};
    bool recordReceiveMessage {};
    bool recordSendMessage {};
    bool recordPnDn {};
    bool recordNormal {};
    int virtualPolicy {};
    int virtualWinLose {};
    int virtualTimes {};
    bool enableMySql {};
    int dbKeySleep {};
    // Sections "Black Proof Number", "Black Disproof Number" (black situation
    // keys) and "White Proof Number", "White Disproof Number" (white keys).
    std::map<std::string, double> blackProofNumber;
    std::map<std::string, double> blackDisproofNumber;
    std::map<std::string, double> whiteProofNumber;
    std::map<std::string, double> whiteDisproofNumber;

private:
    IniFieldList fields();
    ProviderFields providerFields();

    std::filesystem::path bfsPath_;
};
