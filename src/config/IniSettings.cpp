/*
 * Owns one object per settings file and makes the single live instance reachable through current()
 * and the free accessors. The constructor builds the objects and publishes itself only afterwards.
 * The destructor withdraws it first and then resets the objects in a fixed order, so their
 * destructors run in that order. replaySettings() alone builds its object on first use.
 */
#include "config/IniSettings.h"

#include "base/Fatal.h"
#include "config/AiPkIni.h"
#include "config/BfsIni.h"
#include "config/BrokerIni.h"
#include "config/Connect6MctsIni.h"
#include "config/Connect6PnsIni.h"
#include "config/GoMctsIni.h"
#include "config/HexConfigIni.h"
#include "config/JobSettingIni.h"
#include "config/MySqlIni.h"
#include "config/ReplaySettingsIni.h"
#include "config/SettingsIni.h"
#include "config/SingleThreadIni.h"

namespace {

IniSettings* liveSettings = nullptr;

} // namespace

IniSettings::IniSettings(std::filesystem::path folder)
    : folder_(std::move(folder))
{
    // A second instance while one is live is fatal, and this check runs before any object is
    // built.
    if (liveSettings)
        fatalError("Editor", "The settings objects were created twice.");
    bfs_ = std::make_unique<BfsIni>(folder_);
    goMcts_ = std::make_unique<GoMctsIni>(folder_);
    singleThread_ = std::make_unique<SingleThreadIni>(folder_);
    mySql_ = std::make_unique<MySqlIni>(folder_);
    jobSetting_ = std::make_unique<JobSettingIni>(folder_);
    broker_ = std::make_unique<BrokerIni>(folder_);
    settings_ = std::make_unique<SettingsIni>(folder_);
    hexConfig_ = std::make_unique<HexConfigIni>(folder_);
    connect6Mcts_ = std::make_unique<Connect6MctsIni>(folder_);
    connect6Pns_ = std::make_unique<Connect6PnsIni>(folder_);
    aiPk_ = std::make_unique<AiPkIni>(folder_);
    // Publishing last keeps current() fatal until every constructor above has returned.
    liveSettings = this;
}

IniSettings::~IniSettings()
{
    // Cleared first, so current() during the resets is fatal instead of reaching objects that are
    // being destroyed.
    liveSettings = nullptr;
    // The explicit resets fix the order; otherwise the members would be destroyed in reverse
    // declaration order.
    bfs_.reset();
    goMcts_.reset();
    singleThread_.reset();
    mySql_.reset();
    jobSetting_.reset();
    broker_.reset();
    replaySettings_.reset();
    settings_.reset();
    hexConfig_.reset();
    connect6Mcts_.reset();
    connect6Pns_.reset();
    aiPk_.reset();
}

IniSettings& IniSettings::current()
{
    if (!liveSettings)
        fatalError(
            "Editor", "The settings objects were used before the program created them or after it ended.");
    return *liveSettings;
}

ReplaySettingsIni& IniSettings::replaySettings()
{
    // Built from folder_ on the first call, then reused.
    if (!replaySettings_)
        replaySettings_ = std::make_unique<ReplaySettingsIni>(folder_);
    return *replaySettings_;
}

BfsIni& bfsIni()
{
    // Each free accessor goes through current(), so calling one with no live instance is fatal.
    return IniSettings::current().bfs();
}
GoMctsIni& goMctsIni()
{
    return IniSettings::current().goMcts();
}
SingleThreadIni& singleThreadIni()
{
    return IniSettings::current().singleThread();
}
MySqlIni& mySqlIni()
{
    return IniSettings::current().mySql();
}
JobSettingIni& jobSettingIni()
{
    return IniSettings::current().jobSetting();
}
BrokerIni& brokerIni()
{
    return IniSettings::current().broker();
}
ReplaySettingsIni& replaySettingsIni()
{
    return IniSettings::current().replaySettings();
}
SettingsIni& settingsIni()
{
    return IniSettings::current().settings();
}
HexConfigIni& hexConfigIni()
{
    return IniSettings::current().hexConfig();
}
Connect6MctsIni& connect6MctsIni()
{
    return IniSettings::current().connect6Mcts();
}
Connect6PnsIni& connect6PnsIni()
{
    return IniSettings::current().connect6Pns();
}
AiPkIni& aiPkIni()
{
    return IniSettings::current().aiPk();
}
