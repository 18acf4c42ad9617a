/*
 * Reads the broker port and IP from section "Broker Setting" when created, and writes them back on
 * save and on destruction.
 */
#include "config/BrokerIni.h"

#include "config/IniFieldList.h"

BrokerIni::BrokerIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
{
    readFields(fields());
}

BrokerIni::~BrokerIni()
{
    save();
}

bool BrokerIni::save()
{
    return writeFields(fields());
}

IniFieldList BrokerIni::fields()
{
    IniFieldList list;
    list.add("Broker Setting", "Port", port, 0).add("Broker Setting", "Ip", ip, "");
    return list;
}
