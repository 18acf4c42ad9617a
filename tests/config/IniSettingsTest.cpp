/*
 * Tests the object that owns all the settings files of one folder for a single run. Files appear
 * only after the object is destroyed, so each test checks the folder once its scope ends.
 * defaultFiles holds the exact CRLF bytes each file gets in an empty folder. Tests compare against
 * those bytes, leaving out any file they change. The cases cover a comma locale, a folder in place
 * of a file, a missing folder, files written only when changed, the Bfs.ini parameter sets, and a
 * provider map that exists only while the object lives.
 */
#include "config/IniSettings.h"

#include "config/BfsIni.h"
#include "config/CrLf.h"
#include "config/ReplaySettingsIni.h"
#include "config/SettingsIni.h"
#include "support/DecimalCommaLocale.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>

namespace {

const std::map<std::string, std::string>& defaultFiles()
{
    // Built once on first use. Files that are written only when changed are not in this map.
    static const std::map<std::string, std::string> files = {
        {"Bfs.ini", crlf(R"([Parameter-Base]
Max Cores=-1
Node Limit=200000
Delayed Expand Nodes=49
App Name=AppName
App Version=AppVersion
Sleep Timer=-1
[Parameter-Connect6]
Sleep Timer=-1
)")},
        {"GoMcts.ini", crlf(R"([Parameter]
Max Cores=-1
Node Limit=99999
Delayed Expand=15
White Simulation Times=3000
Black Simulation Times=3000
AI Version=0
Create Log=1
Load Log=1
Check Ignored Moves=1
Check AI Version=1
Check Simulation Times=1
Log Path=H:
UCT N for visit count=1
Load Root From DB=0
[Constant]
UCT Constant=0.300000
V Constant=0.300000
Pre-update Mode=0
Use Additional DB Name=0
Use Enhanced Flag=1
Use DB Variance=1
Use Killer Move=1
Use Performance Test=0
Use HH=1
)")},
        {"SingleThread.ini", crlf(R"([Parameter]
Node Limit=99999
Enable Single Thread=1
Thread Count=1
)")},
        {"DB.ini", crlf(R"([DBConn]
Username=[username]
Password=[password]
DBAddr=[address]
DBPort=0
DBName=[dbname]
[CacheConfigure]
DBType=0
InMemorySQLite=1
CacheCheckpointingInterval=100000
)")},
        {"JobSetting.ini", crlf(R"([JobSetting]
Privilege=5
AverageTime=
MaxTime=
Cores=1
Abortable=0
)")},
        {"Broker.ini", crlf(R"([Broker Setting]
Port=0
Ip=
)")},
        {"HexConfig.ini", crlf(R"([JobSetting]
AIName=spdfpn
SolverTime=180
AIVersion=33
Cores=4
Nset=0
NSHM=0
SHMSize=90
GenmoveTime=30
UseNN=0
)")},
        {"AiPk.ini", crlf(R"([AiPkVersion]
Version A=0
Core A=1
Version B=0
Core B=1
)")},
        {"Connect6Mcts.ini", crlf(R"([Parameter]
Max Cores=-1
Node Limit=99999
Delayed Expand=15
AI Version=0
DbKey Sleep=-1
[Constant]
UCT Constant=0.300000
V Constant=0.300000
[X]
B:w=1.000000
B:a_w=0.900000
a-b:unstable=0.500000
*=0.500000
a-b:B3=0.800000
a-b:B2=0.700000
a-b:B1=0.600000
a-b:stable=0.500000
a-b:W1=0.400000
a-b:W2=0.300000
a-b:W3=0.200000
W:a_w=0.100000
W:w=0.000000
[V]
B:w=0.000000
B:a_w=0.250000
a-b:unstable=0.250000
*=0.200000
a-b:B3=0.200000
a-b:B2=0.150000
a-b:B1=0.100000
a-b:stable=0.050000
a-b:W1=0.100000
a-b:W2=0.150000
a-b:W3=0.200000
W:a_w=0.250000
W:w=0.000000
)")},
        {"Connect6Pns.ini", crlf(R"([Parameter]
Max Cores=-1
Node Limit=99999
Delayed Expand=15
AI Version=0
K Band=15
Select Policy=2
Use Aes=1
Display Worse Case=1
Display Best Case=1
Display Actual Case=1
Display Job=1
Display AB Value=1
Display AB PnDn=1
Record Receive Message=1
Record Send Message=1
Record PnDn=0
Record Normal=1
Virtual policy=1
Virtual Win/Lose=1
Virtual Times=0
Enable MySQL=0
[Black Proof Number]
B:w=1.000000
B:a_w=1.000000
a-b:unstable=5.000000
*=4.000000
a-b:B3=2.000000
a-b:B2=3.000000
a-b:B1=4.000000
a-b:stable=6.000000
a-b:W1=8.000000
a-b:W2=10.000000
a-b:W3=12.000000
W:a_w=18.000000
W:w=300.000000
[Black Disproof Number]
B:w=300.000000
B:a_w=18.000000
a-b:unstable=5.000000
*=4.000000
a-b:B3=12.000000
a-b:B2=10.000000
a-b:B1=8.000000
a-b:stable=6.000000
a-b:W1=4.000000
a-b:W2=3.000000
a-b:W3=2.000000
W:a_w=1.000000
W:w=1.000000
[White Proof Number]
W:w=1.000000
W:a_w=1.000000
a-b:unstable=5.000000
*=4.000000
a-b:W3=2.000000
a-b:W2=3.000000
a-b:W1=4.000000
a-b:stable=6.000000
a-b:B1=8.000000
a-b:B2=10.000000
a-b:B3=12.000000
B:a_w=18.000000
B:w=300.000000
[White Disproof Number]
W:w=300.000000
W:a_w=18.000000
a-b:unstable=5.000000
*=4.000000
a-b:W3=12.000000
a-b:W2=10.000000
a-b:W1=8.000000
a-b:stable=6.000000
a-b:B1=4.000000
a-b:B2=3.000000
a-b:B3=2.000000
B:a_w=1.000000
B:w=1.000000
)")},
    };
    return files;
}

std::set<std::string> namesOf(const std::map<std::string, std::string>& files)
{
    std::set<std::string> names;
    for (const auto& entry : files)
        names.insert(entry.first);
    return names;
}

class IniSettingsTest : public ::testing::Test {
protected:
    // except names the files a test has changed on purpose.
    void expectDefaultFiles(const std::set<std::string>& except = {})
    {
        for (const auto& [name, text] : defaultFiles()) {
            if (!except.count(name)) {
                EXPECT_EQ(folder.read(name), text) << name;
            }
        }
    }

    TempFolder folder;
};

TEST_F(IniSettingsTest, EmptyFolderGetsExactlyTheListedFilesWithTheirDefaults)
{
    {
        IniSettings settings(folder.path());
        // Nothing is written while the settings object is alive.
        EXPECT_TRUE(folder.fileNames().empty());
    }
    EXPECT_EQ(folder.fileNames(), namesOf(defaultFiles()));
    expectDefaultFiles();

    // A second run over the files it wrote changes nothing.
    {
        // Rereading its own files and writing them again must give the same bytes.
        IniSettings settings(folder.path());
    }
    expectDefaultFiles();
}

TEST_F(IniSettingsTest, DecimalCommaLocaleChangesNoByte)
{
    // The GUI toolkit sets the locale from the environment before the
    // settings are read and written.
    DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << DecimalCommaLocale::kName << " is not installed (./test.sh generates it)";
    {
        IniSettings settings(folder.path());
        settingsIni().autoSaveTime.setReal(45.5);
    }
    expectDefaultFiles({"EditorSettings.ini"});
    // 45.5 is written with a '.' and read back as 45.5, even under the comma locale.
    EXPECT_NE(folder.read("EditorSettings.ini").find("Auto save time=45.5\r\n"), std::string::npos);
    {
        IniSettings settings(folder.path());
        EXPECT_EQ(settingsIni().autoSaveTime.real(), 45.5);
    }
}

TEST_F(IniSettingsTest, AFolderWhereASettingsFileBelongsGivesTheDefaults)
{
    // A directory named Bfs.ini cannot be read or written. Defaults are used, the changed node
    // limit is lost, and the directory is left as it is.
    std::filesystem::create_directory(folder.path() / "Bfs.ini");
    {
        IniSettings settings(folder.path());
        EXPECT_EQ(bfsIni().nodeLimit, 200000);
        bfsIni().nodeLimit = 5000;
    }
    // The folder stays a folder; the other files are written as always.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Bfs.ini"));
    expectDefaultFiles({"Bfs.ini"});
}

TEST_F(IniSettingsTest, PlacedToolWindowsAndAChangedIntervalReachEditorSettings)
{
    {
        IniSettings settings(folder.path());
        SettingsIni& editor = settingsIni();
        for (SettingsIni::ToolWindowRect* rect :
            {&editor.consoleDialog, &editor.nodeInformationDialog, &editor.tagDialog, &editor.replayDialog}) {
            // Setting each value to its own integer marks it dirty, so the default placements are
            // written even though they do not change.
            for (SettingsIni::Value* value : {&rect->left, &rect->top, &rect->width, &rect->height})
                value->setReal(value->integer());
        }
        EXPECT_EQ(editor.toolWindowRect("TagDialog"), &editor.tagDialog);
        EXPECT_EQ(editor.toolWindowRect("Unknown"), nullptr);
    }
    const std::string placed = crlf(R"([ConsoleDialog]
Left=10
Top=10
Width=300
Height=300
[NodeInformationDialog]
Left=10
Top=10
Width=300
Height=500
[TagDialog]
Left=10
Top=10
Width=300
Height=300
[ReplayDialog]
Left=0
Top=0
Width=1024
Height=768
)");
    EXPECT_EQ(folder.read("EditorSettings.ini"), placed);

    {
        IniSettings settings(folder.path());
        // Neither value is in the file, so the defaults are read.
        EXPECT_EQ(settingsIni().autoSaveTime.integer(), 30);
        EXPECT_EQ(settingsIni().replayDialogWidthDefault.integer(), 1024);
        settingsIni().autoSaveTime.setReal(45);
        settingsIni().tagDialog.width.setReal(333);
    }
    std::string changed = placed;
    // The only "Width=300" followed by Height=300 and [ReplayDialog] is the TagDialog width. Its 9
    // characters are replaced in place, and the new [EditorSettings] section is appended at the
    // end.
    changed.replace(changed.find("Width=300\r\nHeight=300\r\n[ReplayDialog]"), 9, "Width=333");
    EXPECT_EQ(folder.read("EditorSettings.ini"), changed + crlf("[EditorSettings]\nAuto save time=45\n"));
}

TEST_F(IniSettingsTest, JobReplayIsWrittenOnlyWhenUsedAndChanged)
{
    {
        IniSettings settings(folder.path());
        EXPECT_EQ(replaySettingsIni().outputLevels.text(), "ERROR|INFO");
        EXPECT_EQ(replaySettingsIni().saveGeneralOptionsOnExit.integer(), 1);
    }
    // Reading defaults alone does not create JobReplay.ini.
    EXPECT_FALSE(folder.fileNames().count("JobReplay.ini"));
    {
        IniSettings settings(folder.path());
        replaySettingsIni().hiddenGroups.setText("A|B");
        replaySettingsIni().defaultMode.setText("REPLAY");
    }
    EXPECT_EQ(folder.read("JobReplay.ini"),
        crlf("[General]\nDefaultMode=REPLAY\n[GroupVisibility]\nHiddenGroups=A|B\n"));
}

TEST_F(IniSettingsTest, GoEditorKeepsBothParameterSetsInBfsIni)
{
    {
        IniSettings settings(folder.path());
        bfsIni().selectParameterSet("Go");
        bfsIni().nodeLimit = 5000;
        // Already during the run, Bfs.ini holds the Base section alone.
        EXPECT_EQ(folder.read("Bfs.ini"), crlf(R"([Parameter-Base]
Max Cores=-1
Node Limit=200000
Delayed Expand Nodes=49
App Name=AppName
App Version=AppVersion
Sleep Timer=-1
)"));
    }
    // After the run, the Go section follows Base with the changed node limit and Base's other
    // values, and Connect6 comes last.
    EXPECT_EQ(folder.read("Bfs.ini"), crlf(R"([Parameter-Base]
Max Cores=-1
Node Limit=200000
Delayed Expand Nodes=49
App Name=AppName
App Version=AppVersion
Sleep Timer=-1
[Parameter-Go]
Max Cores=-1
Node Limit=5000
Delayed Expand Nodes=49
App Name=AppName
App Version=AppVersion
Sleep Timer=-1
[Parameter-Connect6]
Sleep Timer=-1
)"));
    expectDefaultFiles({"Bfs.ini"});
}

TEST_F(IniSettingsTest, ProvidersEnterTheMapForTheRunOnly)
{
    {
        IniSettings settings(folder.path());
        std::vector<std::string> names;
        for (const auto& [name, provider] : configProviders()) {
            names.push_back(name);
            EXPECT_EQ(provider->providerName(), name);
        }
        // The names come out in sorted order, and each provider reports its own key as its name.
        EXPECT_EQ(names, (std::vector<std::string> {"BFS", "C6MCTS", "C6PNS", "GOMCTS"}));
        EXPECT_EQ(configProviders().at("BFS"), static_cast<ReplayConfigProvider*>(&bfsIni()));
        EXPECT_EQ(&IniSettings::current(), &settings);
    }
    // Destroying the settings empties the map.
    EXPECT_TRUE(configProviders().empty());
}

TEST_F(IniSettingsTest, MissingFolderLosesTheWritesQuietly)
{
    std::filesystem::path absent = folder.path() / "ini";
    {
        IniSettings settings(absent);
        bfsIni().maxCores = 4;
        settingsIni().autoSaveTime.setReal(10);
    }
    // No folder is created, and the lost writes raise no failure.
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_TRUE(folder.fileNames().empty());
}

} // namespace
