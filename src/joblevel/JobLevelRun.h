#pragma once

#include "db/DatabaseHost.h"
#include "db/JobLevelStorage.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"
#include "grid/LocalWorkerPool.h"
#include "joblevel/GoUctSearch.h"
#include "joblevel/RunInterposer.h"
#include "joblevel/framework/Middleware.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class EditorBrokerAgent;
class EventLoop;

namespace job_level {

// One headless job-level run: its database, the Go UCT search, the
// middleware and a local worker pool (or the grid client), driven by an event
// loop (the command-line tool's, or a test's).
class JobLevelRun {
public:
    struct MySqlLogin {
        std::string host;
        int port = 3306;
        std::string user;
        std::string password;
        std::string database;
    };

    struct Request {
        StorageSettings storage;
        // For the MySQL and cache modes.
        MySqlLogin mysql;
        tarn::client::LocalWorkerPool::Settings pool;
        // Runs the jobs in place of a local pool when set (logged in to a
        // broker); not owned, must outlive the run, which is its event
        // listener from start on.
        EditorBrokerAgent* gridClient = nullptr;
        GoUctSettings search;
        framework::JobSettings jobs;
        // Stands between the middleware, the search and the workers when
        // set (the replay agent); not owned, must outlive the run.
        RunInterposer* interposer = nullptr;
    };

    struct Progress {
        int jobsSubmitted = 0;
        int jobsRunning = 0;
        int positionsCreated = 0;
        // 0 undecided, 1 Black wins, 2 White wins.
        int rootValue = 0;
        // The root's win rate for the player who made the root's move, from
        // the answered jobs below it; nothing before the first answer.
        std::optional<double> rootWinRate;
        int rootMover = 0;
        std::chrono::steady_clock::duration elapsed {};
        bool finished = false;
    };

    JobLevelRun(EventLoop& loop, Request request);
    ~JobLevelRun();
    JobLevelRun(const JobLevelRun&) = delete;
    JobLevelRun& operator=(const JobLevelRun&) = delete;

    // Connects and opens the tables (creating those that are missing).
    // False with error set when the database cannot be used.
    bool open(std::string& error);
    // Starts the run at root (a move of a 7 x 7 record without setup
    // stones). False with error set when it cannot start.
    bool start(BaseNode* root, std::string& error);
    // Stops dispatching, aborts every outstanding job and withdraws its
    // visits, and ends the run.
    void interrupt();
    // The run has ended (finished, out of work, or interrupted) and was
    // finalised; the tables are written back.
    bool finished() const { return middleware_.isFinalized(); }
    Progress progress();

    GoUctSearch& search() { return *search_; }
    framework::Middleware& middleware() { return middleware_; }
    JobLevelStorage& storage() { return *storage_; }

private:
    // Messages of the MySQL adaptor go to the debug console; nothing is asked.
    class QuietHost : public DatabaseHost {
    public:
        void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
        bool askYesNo(const std::string&, const std::string&) override { return false; }
        void startKeepAlive(int, std::function<void()>) override { }
        void stopKeepAlive() override { }
        std::string lastError;
    };

    EventLoop& loop_;
    Request request_;
    QuietHost host_;
    MySqlAdaptor mysql_ {&host_};
    SQLiteAdaptor sqlite_;
    std::unique_ptr<JobLevelStorage> storage_;
    framework::Middleware middleware_;
    std::unique_ptr<tarn::client::LocalWorkerPool> pool_;
    std::unique_ptr<GoUctSearch> search_;
    BaseNode* root_ = nullptr;
    std::chrono::steady_clock::time_point started_;
    std::optional<std::chrono::steady_clock::duration> endedAfter_;
};

} // namespace job_level
