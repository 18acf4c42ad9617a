/*
 * Reads the JobSetting keys of HexConfig.ini when the object is created and writes them back from
 * save(), which the destructor calls.
 */
#include "config/HexConfigIni.h"

#include "config/IniFieldList.h"

HexConfigIni::HexConfigIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
{
    readFields(fields());
}

HexConfigIni::~HexConfigIni()
{
    save();
}

bool HexConfigIni::save()
{
    return writeFields(fields());
}

IniFieldList HexConfigIni::fields()
{
    IniFieldList list;
    list.add("JobSetting", "AIName", aiName, "spdfpn")
        .add("JobSetting", "SolverTime", solverTime, "180")
        .add("JobSetting", "AIVersion", aiVersion, "33")
        .add("JobSetting", "Cores", cores, 4)
        .add("JobSetting", "NSet", nSet, 0)
        .writtenAs("Nset")
        .add("JobSetting", "NSHM", nShm, "0")
        .add("JobSetting", "SHMSize", shmSize, "90")
        .add("JobSetting", "GenmoveTime", genmoveTime, 30)
        .add("JobSetting", "UseNN", useNN, false);
    return list;
}
