/*
 * Binds the Connect6Pns.ini parameters and four proof and disproof tables to members, and keeps
 * one more value, dbKeySleep, in Bfs.ini of the same folder. Construction reads the own file and
 * then the sleep value; save writes the own file and then the sleep value. Both reach Bfs.ini by
 * switching the base path briefly with setFilePath and switching it back. The provider text covers
 * every member, including dbKeySleep and the four tables.
 */
#include "config/Connect6PnsIni.h"

#include "config/BfsIni.h"
#include "config/IniFieldList.h"
#include "config/ProviderFields.h"

#include <array>

namespace {

// One row fills both colours: the black key with its two defaults and the white key with its own.
struct SituationRow {
    const char* blackKey;
    double blackProof;
    double blackDisproof;
    const char* whiteKey;
    double whiteProof;
    double whiteDisproof;
};

// In the order the file lists them; the white keys mirror the black ones.
constexpr std::array<SituationRow, 13> kRows = {{
    {"B:w", 1, 300, "W:w", 1, 300},
    {"B:a_w", 1, 18, "W:a_w", 1, 18},
    {"a-b:unstable", 5, 5, "a-b:unstable", 5, 5},
    {"*", 4, 4, "*", 4, 4},
    {"a-b:B3", 2, 12, "a-b:W3", 2, 12},
    {"a-b:B2", 3, 10, "a-b:W2", 3, 10},
    {"a-b:B1", 4, 8, "a-b:W1", 4, 8},
    {"a-b:stable", 6, 6, "a-b:stable", 6, 6},
    {"a-b:W1", 8, 4, "a-b:B1", 8, 4},
    {"a-b:W2", 10, 3, "a-b:B2", 10, 3},
    {"a-b:W3", 12, 2, "a-b:B3", 12, 2},
    {"W:a_w", 18, 1, "B:a_w", 18, 1},
    {"W:w", 300, 1, "B:w", 300, 1},
}};

// Because read and write use different sections and keys, a saved sleep value is not what the next
// construction reads; that read starts from "DBKey Sleep" or -1.
constexpr const char* kSleepReadSection = "Parameter";
constexpr const char* kSleepReadKey = "DBKey Sleep";
constexpr const char* kSleepWriteSection = "Parameter-Connect6";
constexpr const char* kSleepWriteKey = "Sleep Timer";

} // namespace

Connect6PnsIni::Connect6PnsIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
    , ReplayConfigProvider(kProviderName)
    , bfsPath_(folder / BfsIni::kFileName)
{
    // This must run while the base path is still the own file.
    readFields(fields());
    std::filesystem::path ownPath = filePath();
    setFilePath(bfsPath_);
    // A missing key or empty value gives -1.
    dbKeySleep = readInt(kSleepReadSection, kSleepReadKey, -1);
    // Restored so that later saves and the destructor write fields() to the own file.
    setFilePath(ownPath);
}

Connect6PnsIni::~Connect6PnsIni()
{
    save();
}

bool Connect6PnsIni::save()
{
    // The own file comes first; the sleep value is still written if some field failed, and both
    // outcomes feed the result.
    bool saved = writeFields(fields());
    std::filesystem::path ownPath = filePath();
    setFilePath(bfsPath_);
    // writeInt comes first in the expression, so it runs whatever the field write returned.
    saved = writeInt(kSleepWriteSection, kSleepWriteKey, dbKeySleep) && saved;
    setFilePath(ownPath);
    return saved;
}

std::string Connect6PnsIni::encodeConfig()
{
    return providerFields().encode();
}

bool Connect6PnsIni::decodeConfig(const std::string& text)
{
    // Decoding sets dbKeySleep too; it reaches Bfs.ini at the next save.
    return providerFields().decode(text);
}

IniFieldList Connect6PnsIni::fields()
{
    const std::string parameter = "Parameter";
    IniFieldList list;
    list.add(parameter, "Max Cores", maxCores, -1)
        .add(parameter, "Node Limit", nodeLimit, 99999)
        .add(parameter, "Delayed Expand", delayedExpand, 15)
        .add(parameter, "AI Version", aiVersion, 0)
        .add(parameter, "K Band", kBand, 15)
        .add(parameter, "Select Policy", selectPolicy, 2)
        .add(parameter, "Use Aes", useAes, true)
        .add(parameter, "Display Worse Case", displayWorseCase, true)
        .add(parameter, "Display Best Case", displayBestCase, true)
        .add(parameter, "Display Actual Case", displayActualCase, true)
        .add(parameter, "Display Job", displayJob, true)
        .add(parameter, "Display AB Value", displayAbValue, true)
        .add(parameter, "Display AB PnDn", displayAbPnDn, true)
        .add(parameter, "Record Receive Message", recordReceiveMessage, true)
        .add(parameter, "Record Send Message", recordSendMessage, true)
        .add(parameter, "Record PnDn", recordPnDn, false)
        .add(parameter, "Record Normal", recordNormal, true);
    // For example, the row for "a-b:B3" stores black proof 2 and disproof 12 under "a-b:B3", and
    // white proof 2 and disproof 12 under "a-b:W3"; operator[] creates each map entry.
    for (const SituationRow& row : kRows) {
        list.add("Black Proof Number", row.blackKey, blackProofNumber[row.blackKey], row.blackProof)
            .add("Black Disproof Number", row.blackKey, blackDisproofNumber[row.blackKey], row.blackDisproof)
            .add("White Proof Number", row.whiteKey, whiteProofNumber[row.whiteKey], row.whiteProof)
            .add("White Disproof Number", row.whiteKey, whiteDisproofNumber[row.whiteKey], row.whiteDisproof);
    }
    // Added after the tables, so these keys come after them in the list order.
    list.add(parameter, "Virtual policy", virtualPolicy, 1)
        .add(parameter, "Virtual Win/Lose", virtualWinLose, 1)
        .add(parameter, "Virtual Times", virtualTimes, 0)
        .add(parameter, "Enable MySQL", enableMySql, false);
    return list;
}

ProviderFields Connect6PnsIni::providerFields()
{
    ProviderFields text;
    text.add(maxCores)
        .add(nodeLimit)
        .add(delayedExpand)
        .add(aiVersion)
        .add(kBand)
        .add(selectPolicy)
        .add(useAes)
        .add(displayWorseCase)
        .add(displayBestCase)
        .add(displayActualCase)
        .add(displayJob)
        .add(displayAbValue)
        .add(displayAbPnDn)
        .add(recordReceiveMessage)
        .add(recordSendMessage)
        .add(recordPnDn)
        .add(recordNormal)
        .add(virtualPolicy)
        .add(virtualWinLose)
        .add(virtualTimes)
        .add(dbKeySleep)
        .add(enableMySql)
        .add(blackProofNumber)
        .add(blackDisproofNumber)
        .add(whiteProofNumber)
        .add(whiteDisproofNumber);
    return text;
}
