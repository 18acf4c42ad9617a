/*
 * Binds the five "JobSetting" keys to the public members through fields(). It reads them when the
 * object is constructed and writes all of them back on save() and again on destruction.
 */
#include "config/JobSettingIni.h"

#include "config/IniFieldList.h"

JobSettingIni::JobSettingIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
{
    readFields(fields());
}

JobSettingIni::~JobSettingIni()
{
    save();
}

bool JobSettingIni::save()
{
    return writeFields(fields());
}

IniFieldList JobSettingIni::fields()
{
    IniFieldList list;
    list.add("JobSetting", "Privilege", privilege, 5)
        .add("JobSetting", "AverageTime", averageTime, "")
        .add("JobSetting", "MaxTime", maxTime, "")
        .add("JobSetting", "Cores", cores, 1)
        .add("JobSetting", "Abortable", abortable, false);
    return list;
}
