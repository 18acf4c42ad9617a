/*
 * Reads the four AiPkVersion keys listed in fields() on construction, and writes them back through
 * the same list on save() and on destruction.
 */
#include "config/AiPkIni.h"

#include "config/IniFieldList.h"

AiPkIni::AiPkIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
{
    readFields(fields());
}

AiPkIni::~AiPkIni()
{
    save();
}

bool AiPkIni::save()
{
    return writeFields(fields());
}

IniFieldList AiPkIni::fields()
{
    IniFieldList list;
    list.add("AiPkVersion", "Version A", versionA, 0)
        .add("AiPkVersion", "Core A", coreA, 1)
        .add("AiPkVersion", "Version B", versionB, 0)
        .add("AiPkVersion", "Core B", coreB, 1);
    return list;
}
