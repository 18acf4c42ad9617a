/*
 * Binds the Connect6Mcts.ini parameters, the two constants and two per-situation tables to
 * members, reading them at construction and writing them on save and destruction. The same members
 * are encoded to provider text and decoded from it. The tables' keys and defaults come from
 * kSituations, one row per situation key.
 */
#include "config/Connect6MctsIni.h"

#include "config/IniFieldList.h"
#include "config/ProviderFields.h"

#include <array>

namespace {

// One row gives a situation key with its defaults for the "X" and "V" sections.
struct SituationDefaults {
    const char* key;
    double x;
    double v;
};

// In the order the file lists them.
constexpr std::array<SituationDefaults, 13> kSituations = {{
    {"B:w", 1.0, 0},
    {"B:a_w", 0.9, 0.25},
    {"a-b:unstable", 0.5, 0.25},
    {"*", 0.5, 0.2},
    {"a-b:B3", 0.8, 0.2},
    {"a-b:B2", 0.7, 0.15},
    {"a-b:B1", 0.6, 0.1},
    {"a-b:stable", 0.5, 0.05},
    {"a-b:W1", 0.4, 0.1},
    {"a-b:W2", 0.3, 0.15},
    {"a-b:W3", 0.2, 0.2},
    {"W:a_w", 0.1, 0.25},
    {"W:w", 0, 0},
}};

} // namespace

Connect6MctsIni::Connect6MctsIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
    , ReplayConfigProvider(kProviderName)
{
    // Afterwards every kSituations key exists in both maps, because fields() inserts them.
    readFields(fields());
}

Connect6MctsIni::~Connect6MctsIni()
{
    save();
}

bool Connect6MctsIni::save()
{
    return writeFields(fields());
}

std::string Connect6MctsIni::encodeConfig()
{
    return providerFields().encode();
}

bool Connect6MctsIni::decodeConfig(const std::string& text)
{
    // Decoding writes straight into the members; they reach the file at the next save.
    return providerFields().decode(text);
}

IniFieldList Connect6MctsIni::fields()
{
    IniFieldList list;
    list.add("Parameter", "Max Cores", maxCores, -1)
        .add("Parameter", "Node Limit", nodeLimit, 99999)
        .add("Parameter", "Delayed Expand", delayedExpand, 15)
        .add("Parameter", "AI Version", aiVersion, 0)
        .add("Parameter", "Sleep Timer", sleepTimer, -1)
        .writtenAs("DbKey Sleep")
        .add("Constant", "UCT Constant", uctConstant, 0.3)
        .add("Constant", "V Constant", vConstant, 0.3);
    for (const SituationDefaults& situation : kSituations) {
        // operator[] inserts the key with 0 when absent, giving the list a map entry to bind;
        // readFields then sets it.
        list.add("X", situation.key, xTable[situation.key], situation.x)
            .add("V", situation.key, vTable[situation.key], situation.v);
    }
    return list;
}

ProviderFields Connect6MctsIni::providerFields()
{
    ProviderFields text;
    text.add(maxCores)
        .add(nodeLimit)
        .add(delayedExpand)
        .add(aiVersion)
        .add(sleepTimer)
        .add(uctConstant)
        .add(vConstant)
        .add(xTable)
        .add(vTable);
    return text;
}
