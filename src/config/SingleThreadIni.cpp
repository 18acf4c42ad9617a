/*
 * Binds the three "Parameter" keys to the public members through fields(). It reads them when
 * constructed and writes them all back on save() and on destruction.
 */
#include "config/SingleThreadIni.h"

#include "config/IniFieldList.h"

SingleThreadIni::SingleThreadIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
{
    readFields(fields());
}

SingleThreadIni::~SingleThreadIni()
{
    save();
}

bool SingleThreadIni::save()
{
    return writeFields(fields());
}

IniFieldList SingleThreadIni::fields()
{
    IniFieldList list;
    list.add("Parameter", "Node Limit", nodeLimit, 99999)
        .add("Parameter", "Enable Single Thread", enableSingleThread, true)
        .add("Parameter", "Thread Count", threadCount, 1);
    return list;
}
