#pragma once

#include <filesystem>
#include <memory>

class AiPkIni;
class BfsIni;
class BrokerIni;
class Connect6MctsIni;
class Connect6PnsIni;
class GoMctsIni;
class HexConfigIni;
class JobSettingIni;
class MySqlIni;
class ReplaySettingsIni;
class SettingsIni;
class SingleThreadIni;

// The process's settings objects, one per settings file, alive as long as
// this object. Creating it is the start hook: every object except
// ReplaySettingsIni reads its file (ReplaySettingsIni is created on first
// use), and the providers enter configProviders(). Destroying it is the exit
// hook: the objects are destroyed in the order of the settings table, each
// writing its file. The program's main keeps one for its whole run, created
// before the application object; tests create one on a temporary folder.
// At most one exists at a time.
class IniSettings {
public:
    static constexpr const char* kDefaultFolder = "ini";

    // folder: where the files live; "ini" below the working directory by default.
    explicit IniSettings(std::filesystem::path folder = kDefaultFolder);
    ~IniSettings();
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // The live instance; a fatal error when there is none.
    static IniSettings& current();

    BfsIni& bfs() { return *bfs_; }
    GoMctsIni& goMcts() { return *goMcts_; }
    SingleThreadIni& singleThread() { return *singleThread_; }
    MySqlIni& mySql() { return *mySql_; }
    JobSettingIni& jobSetting() { return *jobSetting_; }
    BrokerIni& broker() { return *broker_; }
    ReplaySettingsIni& replaySettings();
    SettingsIni& settings() { return *settings_; }
    HexConfigIni& hexConfig() { return *hexConfig_; }
    Connect6MctsIni& connect6Mcts() { return *connect6Mcts_; }
    Connect6PnsIni& connect6Pns() { return *connect6Pns_; }
    AiPkIni& aiPk() { return *aiPk_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<BfsIni> bfs_;
    std::unique_ptr<GoMctsIni> goMcts_;
    std::unique_ptr<SingleThreadIni> singleThread_;
    std::unique_ptr<MySqlIni> mySql_;
    std::unique_ptr<JobSettingIni> jobSetting_;
    std::unique_ptr<BrokerIni> broker_;
    std::unique_ptr<ReplaySettingsIni> replaySettings_;
    std::unique_ptr<SettingsIni> settings_;
    std::unique_ptr<HexConfigIni> hexConfig_;
    std::unique_ptr<Connect6MctsIni> connect6Mcts_;
    std::unique_ptr<Connect6PnsIni> connect6Pns_;
    std::unique_ptr<AiPkIni> aiPk_;
};

// The process-wide settings objects of the live IniSettings.
BfsIni& bfsIni();
GoMctsIni& goMctsIni();
SingleThreadIni& singleThreadIni();
MySqlIni& mySqlIni();
JobSettingIni& jobSettingIni();
BrokerIni& brokerIni();
// Created on its first call.
ReplaySettingsIni& replaySettingsIni();
SettingsIni& settingsIni();
HexConfigIni& hexConfigIni();
Connect6MctsIni& connect6MctsIni();
Connect6PnsIni& connect6PnsIni();
AiPkIni& aiPkIni();
