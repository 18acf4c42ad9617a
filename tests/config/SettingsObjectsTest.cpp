/*
 * Tests how settings objects read ini files in a temporary folder and what the files hold after
 * the objects are gone. Rewritten files keep comments, the key spelling and section order found in
 * the file, and leave unread sections alone. The cases cover lenient real parsing, BFS parameter
 * sets switched by decoding, a typed database password that is never stored, values read under one
 * key and written under another, and splitting list entries.
 */
#include "config/BfsIni.h"
#include "config/Connect6MctsIni.h"
#include "config/Connect6PnsIni.h"
#include "config/GoMctsIni.h"
#include "config/HexConfigIni.h"
#include "config/IniList.h"
#include "config/MySqlIni.h"
#include "config/ReplaySettingsIni.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class SettingsObjectsTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(SettingsObjectsTest, RealsWithTrailingLettersAndKeysInAnotherCase)
{
    // The keys differ in case from the names the object writes, and the reals carry trailing
    // letters.
    folder.write("GoMcts.ini", "; tuned by hand\n[constant]\nuct constant = 0.75abc\nV CONSTANT=abc\n");
    {
        GoMctsIni ini(folder.path());
        // The leading number of "0.75abc" is taken, while "abc" with no number leaves the default
        // 0.3.
        EXPECT_DOUBLE_EQ(ini.uctConstant, 0.75);
        EXPECT_DOUBLE_EQ(ini.vConstant, 0.3);
    }
    std::string text = folder.read("GoMcts.ini");
    // Values are rewritten with six decimals under the key spelling found in the file, and no
    // second entry is added under the object's own spelling.
    EXPECT_EQ(
        text.rfind("; tuned by hand\n[constant]\nuct constant = 0.750000\nV CONSTANT=0.300000\n", 0), 0u)
        << text;
    EXPECT_EQ(text.find("UCT Constant"), std::string::npos);
    EXPECT_EQ(text.find("\nV Constant"), std::string::npos);
}

TEST_F(SettingsObjectsTest, BfsDecodeSavesTheCurrentSetThenSwitches)
{
    folder.write("Bfs.ini", "[Parameter-Base]\nNode Limit=7\nApp Name=Old\n");
    BfsIni ini(folder.path());
    ini.selectParameterSet("Go");
    // There is no Go section in the file, so the Go set shows the defaults.
    EXPECT_EQ(ini.encodeConfig(), "[1]Go,-1,200000,49,AppName,AppVersion,-1");
    ini.maxCores = 8;

    // The decode first saves the current Go set, with maxCores 8, to [Parameter-Go], then loads
    // Base and applies the text to it; the Base section already in the file stays as it was.
    EXPECT_TRUE(ini.decodeConfig("[1]Base,4,1000,10,App,1.0,5"));
    EXPECT_EQ(ini.parameterSetName(), "Base");
    EXPECT_EQ(ini.maxCores, 4);
    EXPECT_EQ(ini.nodeLimit, 1000);
    EXPECT_EQ(ini.delayedExpandNodes, 10);
    EXPECT_EQ(ini.appName, "App");
    EXPECT_EQ(ini.appVersion, "1.0");
    EXPECT_EQ(ini.sleepTimer, 5);
    std::string text = folder.read("Bfs.ini");
    EXPECT_NE(text.find("[Parameter-Go]\nMax Cores=8\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("[Parameter-Base]\nNode Limit=7\nApp Name=Old\n", 0), 0u) << text;
}

TEST_F(SettingsObjectsTest, TypedDatabasePasswordNeverReachesTheFile)
{
    {
        MySqlIni ini(folder.path());
        // With no file, the password holds its placeholder, and after save the file holds that
        // placeholder, with "\r\n" line ends, instead of the typed value.
        EXPECT_EQ(ini.password, "[password]");
        ini.password = "typed-secret";
        ini.username = "alice";
        EXPECT_TRUE(ini.save());
    }
    EXPECT_EQ(folder.read("DB.ini").find("typed-secret"), std::string::npos);
    EXPECT_NE(folder.read("DB.ini").find("Password=[password]\r\n"), std::string::npos);
    EXPECT_NE(folder.read("DB.ini").find("Username=alice\r\n"), std::string::npos);

    // When the file already has a password, it keeps that value and its "\n" line ends even after
    // the object's password was changed.
    folder.write("DB.ini", "[DBConn]\nPassword=from-file\n");
    {
        MySqlIni ini(folder.path());
        EXPECT_EQ(ini.password, "from-file");
        ini.password = "typed-secret";
    }
    EXPECT_EQ(folder.read("DB.ini").find("typed-secret"), std::string::npos);
    EXPECT_EQ(folder.read("DB.ini").rfind("[DBConn]\nPassword=from-file\n", 0), 0u);
}

// Entries that the objects read under one key and write under another.
TEST_F(SettingsObjectsTest, EntriesWrittenUnderAnotherKey)
{
    folder.write("HexConfig.ini", "[JobSetting]\nNSet=3\n");
    folder.write("Connect6Mcts.ini", "[Parameter]\nSleep Timer=6\n");
    folder.write("Bfs.ini", "[Parameter]\nDBKey Sleep=7\n");
    {
        HexConfigIni hex(folder.path());
        Connect6MctsIni mcts(folder.path());
        Connect6PnsIni pns(folder.path());
        EXPECT_EQ(hex.nSet, 3);
        EXPECT_EQ(mcts.sleepTimer, 6);
        EXPECT_EQ(pns.dbKeySleep, 7);
    }
    EXPECT_EQ(folder.read("HexConfig.ini").rfind("[JobSetting]\nNSet=3\n", 0), 0u);
    std::string mcts = folder.read("Connect6Mcts.ini");
    // Connect6Mcts reads "Sleep Timer" and also writes that value as "DbKey Sleep=6" further down.
    EXPECT_EQ(mcts.rfind("[Parameter]\nSleep Timer=6\nMax Cores=-1\n", 0), 0u) << mcts;
    EXPECT_NE(mcts.find("\nAI Version=0\nDbKey Sleep=6\n[Constant]\n"), std::string::npos) << mcts;
    // Connect6Pns reads "DBKey Sleep" from Bfs.ini's [Parameter] section and writes it as "Sleep
    // Timer" in a new [Parameter-Connect6] section.
    EXPECT_EQ(folder.read("Bfs.ini"), "[Parameter]\nDBKey Sleep=7\n[Parameter-Connect6]\nSleep Timer=7\n");
}

TEST_F(SettingsObjectsTest, ReplayListsAcceptBarsOrPluses)
{
    // "+" separates items like a bar, an empty value gives an empty list, and keys missing from
    // the file fall back to their defaults.
    folder.write("JobReplay.ini", "[ConsoleOutput]\nOutputLevels=ERROR+INFO\nOutputSendEvents=\n");
    ReplaySettingsIni ini(folder.path());
    EXPECT_EQ(splitIniList(ini.outputLevels.text()), (std::vector<std::string> {"ERROR", "INFO"}));
    EXPECT_TRUE(splitIniList(ini.outputSendEvents.text()).empty());
    EXPECT_EQ(
        splitIniList(ini.outputRecvEvents.text()), (std::vector<std::string> {"OAW", "OM", "OJAD", "OJD"}));
    EXPECT_EQ(ini.defaultMode.text(), "LOG");
    EXPECT_EQ(ini.outputMode.text(), "GUI");
}

} // namespace
