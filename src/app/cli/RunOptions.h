#pragma once

#include "db/StorageSettings.h"
#include "joblevel/JobLevelRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The arguments of "editor-cli run".
struct RunOptions {
    std::string file;
    std::string node;
    // "sqlite:FILE", "sqlite::memory:" or "mysql://USER@HOST:PORT/NAME".
    std::string database;
    bool cache = false;
    std::filesystem::path engine;
    // With a broker the jobs go to its workers (which have their engine);
    // brokerPort is 1 to 65535.
    std::string brokerHost;
    int brokerPort = 0;
    std::string brokerUser;
    int workers = 0; // 0: one per core
    int jobs = 0; // 0: until the root is proven or the node limit is reached
    int simulations = 3000;
    std::string out;
    // The replay log to record the run into; empty for none.
    std::filesystem::path log;

    // Where the tables live, from database and cache.
    StorageMode mode = StorageMode::SQLite;
    bool inMemory = false;
    std::filesystem::path sqliteFile;
    std::string mysqlUser;
    std::string mysqlHost;
    int mysqlPort = 0;
    std::string mysqlDatabase;
};

// Nothing, with error set, for arguments that do not make a run.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

// The settings of the run the options ask for.
job_level::JobLevelRun::Request runRequest(const RunOptions& options);

// The usage text of the command.
std::string runUsage();
