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
    save();
    parameterSetName_ = name;
    readFields(fields());
}

std::string BfsIni::encodeConfig()
{
    std::string setName = parameterSetName_;
    return ProviderFields()
        .add(setName)
        .add(maxCores)
        .add(nodeLimit)
        .add(delayedExpandNodes)
        .add(appName)
        .add(appVersion)
        .add(sleepTimer)
        .encode();
}

bool BfsIni::decodeConfig(const std::string& text)
{
    std::string setName;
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
