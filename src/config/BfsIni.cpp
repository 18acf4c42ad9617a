/*
 * Binds the six keys of the current parameter set in Bfs.ini to members, reading them at
 * construction and writing them on save and destruction, with the section built from
 * parameterSetName_. The same members plus the set name are turned into provider text and back;
 * decoding switches the set through selectParameterSet before it takes the values.
 */
#include "config/BfsIni.h"

#include "config/IniFieldList.h"
#include "config/ProviderFields.h"

BfsIni::BfsIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
    , ReplayConfigProvider(kProviderName)
{
    readFields(fields());
}

BfsIni::~BfsIni()
{
    save();
}

bool BfsIni::save()
{
    return writeFields(fields());
}

void BfsIni::selectParameterSet(const std::string& name)
{
    // Saving first puts the current values into the old section before the name changes; the read
    // then replaces all six members.
    save();
    parameterSetName_ = name;
    readFields(fields());
}

ProviderFields BfsIni::providerFields(std::string& setName)
{
    ProviderFields text;
    text.add(setName)
        .add(maxCores)
        .add(nodeLimit)
        .add(delayedExpandNodes)
        .add(appName)
        .add(appVersion)
        .add(sleepTimer);
    return text;
}

std::string BfsIni::encodeConfig()
{
    // A copy is taken because providerFields binds a non-const reference; encoding leaves the
    // current set name as it is.
    std::string setName = parameterSetName_;
    return providerFields(setName).encode();
}

std::string BfsIni::checkConfig(const std::string& text)
{
    std::string setName;
    // Only the set name is taken from the text; no name means the text cannot be read.
    std::optional<std::string> name = providerFields(setName).textOf(setName, text);
    if (!name)
        return "unreadable settings";
    // For example "Go" passes, ".hidden" fails on its leading dot, "a b" fails on the space and a
    // 65-character name fails on length.
    bool plain = !name->empty() && name->size() <= 64 && name->front() != '.';
    for (char c : *name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        plain = plain && allowed;
    }
    return plain ? std::string() : "parameter set name is not a plain name: \"" + *name + "\"";
}

bool BfsIni::decodeConfig(const std::string& text)
{
    std::string setName;
    // Decoding into locals means a failed decode changes no member.
    int cores = 0;
    int limit = 0;
    int delayed = 0;
    std::string name;
    std::string version;
    int sleep = 0;
    ProviderFields fieldsOfText;
    fieldsOfText.add(setName).add(cores).add(limit).add(delayed).add(name).add(version).add(sleep);
    if (!fieldsOfText.decode(text))
        return false;
    // The set is selected before the members are assigned, because the selection saves and then
    // rereads; assigning first would store the new values in the old section and lose them to the
    // read.
    selectParameterSet(setName);
    maxCores = cores;
    nodeLimit = limit;
    delayedExpandNodes = delayed;
    appName = name;
    appVersion = version;
    sleepTimer = sleep;
    return true;
}

IniFieldList BfsIni::fields()
{
    // At creation this is "Parameter-Base".
    std::string section = "Parameter-" + parameterSetName_;
    IniFieldList list;
    list.add(section, "Max Cores", maxCores, -1)
        .add(section, "Node Limit", nodeLimit, 200000)
        .add(section, "Delayed Expand Nodes", delayedExpandNodes, 49)
        .add(section, "App Name", appName, "AppName")
        .add(section, "App Version", appVersion, "AppVersion")
        .add(section, "Sleep Timer", sleepTimer, -1);
    return list;
}
