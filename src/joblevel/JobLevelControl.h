#pragma once

#include "db/JobLevelStorage.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"
#include "document/DocumentCommands.h"
#include "document/DocumentHost.h"
#include "document/DocumentObserver.h"
#include "grid/EventLoop.h"
#include "grid/LocalWorkerPool.h"
#include "grid/MiddlewareEventInterface.h"
#include "joblevel/GoUctSearch.h"
#include "joblevel/RunInterposer.h"
#include "joblevel/SimulateBfsAlgorithm.h"
#include "joblevel/SingleThreadAdaptor.h"
#include "joblevel/framework/NodeStatistics.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DatabaseHost;
class GoEditorDoc;

namespace job_level {

namespace framework {
class Middleware;
}

// The job-level side of the Go document: where a run's tables live, the
// Go UCT search (wrapped in the single-thread probe when "Enable Single
// Thread" is on), the workers that answer its jobs, and the commands that
// start, pause and resume a run. The application composes it with the
// document, which tells it when its tree is loaded, emptied and moved in.
//
// With nothing configured a run needs no server: the tables live in an
// SQLite file and the jobs run on this computer through a local worker pool
// with the stand-in engine. When "DB.ini" names a MySQL server, the tables
// live there (with or without the SQLite cache, by "DBType"), and a run
// needs that connection to be open.
//
// A run writes "JLALG", "JLDBADDR", "JLDBPORT" and "JLDBNAME" into the
// record's first node; a record opened with them offers to connect to that
// database again.
class JobLevelControl : public DocumentObserver {
public:
    // "JLDBADDR" of a run whose tables are an SQLite file; "JLDBNAME" is then
    // the file's path and "JLDBPORT" 0.
    static constexpr const char* kSQLiteAddress = "sqlite";

    struct Environment {
        // The engine program the local workers run.
        std::filesystem::path engine;
        // Local workers; 0 or less: one per core.
        int workers = 0;
        // Where the table scripts are.
        std::filesystem::path scriptFolder = "ini";
        // The tables when no MySQL server is configured.
        std::filesystem::path sqliteFile = "JobLevel.s3db";
        // Where the run log and the record snapshots go.
        std::filesystem::path workFolder = ".";
        // How often the status panes follow a running run.
        std::chrono::milliseconds progressInterval {500};
        // True while the middleware's own job operations (the grid client)
        // can take jobs; a run then submits through them. Without it, or
        // while it says false, a run uses local workers.
        std::function<bool()> gridReady;
        // Hands the grid client's job events to the listener given, or back
        // to the middleware for nullptr; a run with an interposer on the
        // grid hears them through the interposer.
        std::function<void(framework::MiddlewareEventInterface*)> routeGridEvents;
    };

    // A node's statistics in the tables of the last run, with one row per
    // child position (in the order of creation).
    struct NodeReport {
        framework::NodeStatistics node;
        std::vector<framework::NodeStatistics> children;
        // Per child row: the editor's move to that position, or null when
        // the record does not show it (yet).
        std::vector<BaseNode*> childNodes;
    };

    struct Progress {
        bool running = false;
        bool paused = false;
        int jobsSubmitted = 0;
        int jobsRunning = 0;
        int positionsCreated = 0;
        // 0 undecided, 1 Black wins, 2 White wins.
        int rootValue = 0;
        std::chrono::steady_clock::duration elapsed {};
        double jobsPerSecond = 0;
    };

    // Everything given must outlive the control. The control becomes the
    // document's observer until it is destroyed; a running run is stopped
    // and its jobs withdrawn then. The settings objects must exist.
    JobLevelControl(GoEditorDoc& document, framework::Middleware& middleware, EventLoop& loop,
        DatabaseHost& databaseHost, Environment environment);
    ~JobLevelControl() override;
    JobLevelControl(const JobLevelControl&) = delete;
    JobLevelControl& operator=(const JobLevelControl&) = delete;

    // Run JL-MCTS, pause, resume and stop, the loading of the stored tree and
    // the initialisation of the tables, by their command numbers.
    const DocumentCommands& commands() const { return commands_; }

    // Run JL-MCTS at the current node. False, with a message to the user,
    // when the run could not start.
    bool runJobLevel();
    // Plays a recorded run back at root, through the interposer (which must
    // be set and answers every job from its log): the search runs on new
    // tables in memory, as the recorded run started on tables that held
    // nothing of it; no job reaches a worker; the record's first node is
    // left as the log has it. False, with a message, when it cannot start.
    bool runReplay(BaseNode* root);
    // The last run was started by runReplay.
    bool isReplayRun() const { return replayRun_; }

    // What stands between the middleware, the search and the workers of
    // the runs started from now on (the replay agent); nullptr for none.
    // Not owned; it must outlive the control, which tells it when a run's
    // parts go away.
    void setInterposer(RunInterposer* interposer) { interposer_ = interposer; }
    void pause();
    void resume();
    // Stops the run and withdraws every outstanding job; the run is then
    // finalised (its statistics written back). The Stop command.
    void interrupt();

    // The stored children of the current node into the editor, best first;
    // the first of them becomes the current node. False when nothing could
    // be read (a message says why).
    bool loadChildren();
    // The stored tree below the current node into the editor; the current
    // node stays.
    bool loadSubtree();
    // Creates the tables of the next run where they are missing. When a
    // MySQL server holds them, the user is asked whether to flush (drop and
    // create anew) the MySQL database; the SQLite cache in front of it is
    // then made anew too. False when a step failed.
    bool initializeTables();

    // The dispatch simulator at the current node: a selection without a
    // job (the selected node becomes the current one), a simulated job at
    // the current node, and the next block of stored job results (from a
    // file the host is asked for) applied from the current node on, whose
    // last node becomes the current one. False, with "Selection fail!" or
    // "Dispatch fail!" for the first two, when nothing was done.
    bool simulateSelection();
    bool simulateDispatch();
    bool simulateResultsFromFile();

    // A run was started and is not finalised yet.
    bool isRunning() const;
    // The database the next run uses is open (or, for an SQLite file, can be
    // opened when the run starts).
    bool databaseReady() const;
    // Where the next run's tables live.
    StorageMode storageMode() const;
    // The SQLite file of the next run in the SQLite mode.
    const std::filesystem::path& sqliteFile() const { return sqliteFile_; }
    // Makes file the SQLite file of the next run; refused while a run is going.
    bool useSQLiteFile(const std::filesystem::path& file);
    Progress progress() const;
    BaseNode* runRoot() const { return runRoot_; }
    // The statistics of a move node in the last run's tables (also after the
    // run ended, until another run starts or the tree is emptied); nothing
    // before the first run, for a node that is not a move and for a position
    // the tables do not hold.
    std::optional<NodeReport> describeNode(BaseNode* node);

    MySqlAdaptor& mysql() { return mysql_; }
    framework::Middleware& middleware() { return middleware_; }
    // The search of the last run; null before the first.
    GoUctSearch* search() { return search_.get(); }
    SingleThreadAdaptor* singleThreadAdaptor() { return adaptor_.get(); }

    // DocumentObserver
    void contentsDeleting() override;
    void treeLoaded(bool opened) override;
    void currentNodeChanged(BaseNode* node, bool refreshViews) override;

private:
    // Passes the workers' events to the middleware and reports the end of
    // the run as soon as an event ended it.
    class EventRelay : public framework::MiddlewareEventInterface {
    public:
        explicit EventRelay(JobLevelControl& control)
            : control_(control)
        {
        }
        void onAvailableWorker() override;
        void onMessage(std::int32_t jobId, const std::string& message) override;
        void onJobAssignDone(std::int32_t jobId) override;
        void onJobDropped(std::int32_t jobId, std::int32_t workerId) override;
        void onJobDone(std::int32_t jobId, std::int32_t workerId) override;
        void onMessageDelayed(std::int32_t jobId, std::int32_t sleep, const std::string& message) override;

    private:
        void after();
        JobLevelControl& control_;
    };

    // Makes the storage for the next run when it is missing or its place
    // changed. False with error set when the tables cannot be used. A new
    // storage gets the tables it lacks; with inMemory, they live in memory (a
    // replayed run); with flush, a MySQL database is dropped and its tables
    // made anew instead.
    bool prepareStorage(std::string& error, bool inMemory = false, bool flush = false);
    bool startRun(BaseNode* root, bool replay);
    GoUctSettings searchSettings() const;
    // The search the commands between runs read through: the last run's, or
    // one made on the next run's tables. Null, with a message under caption,
    // when the tables cannot be used.
    GoUctSearch* prepareSearch(const std::string& caption);
    // The algorithm the Go handler of the search works for.
    framework::CommonBfsModules& runAlgorithm();
    bool load(bool subtree);
    // The simulator on the tables and integrator of the next run.
    SimulateBfsAlgorithm* prepareSimulator();
    // The views follow a node a search added.
    void nodeAdded(MoveNode* node);
    // The job-level statistics of the current node in the Go status bar.
    void describeCurrentNode(BaseNode* node);
    void writeRootProperties();
    // Offers to connect to the database a record names.
    void offerAutoLogin();
    void registerCommands();
    // Drops the last run's search and workers; the run must be finalised.
    void releaseRun();
    void scheduleProgress();
    void showProgress();
    void setPane(StatusBar bar, int pane, const std::string& text) const;
    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) const;

    GoEditorDoc& document_;
    framework::Middleware& middleware_;
    EventLoop& loop_;
    Environment environment_;
    MySqlAdaptor mysql_;
    SQLiteAdaptor sqlite_;
    std::filesystem::path sqliteFile_;
    // What the storage was made for: its mode and, for SQLite, its file.
    std::optional<std::pair<StorageMode, std::filesystem::path>> storagePlace_;
    std::unique_ptr<JobLevelStorage> storage_;
    std::unique_ptr<GoUctSearch> search_;
    std::unique_ptr<SingleThreadAdaptor> adaptor_;
    std::unique_ptr<SimulateBfsAlgorithm> simulator_;
    // The algorithm of the last run: the search's, or the adaptor.
    framework::BfsInterface* algorithm_ = nullptr;
    // What the middleware runs: the algorithm, or the interposer's stand-in.
    framework::AlgorithmInterface* attached_ = nullptr;
    std::unique_ptr<tarn::client::LocalWorkerPool> pool_;
    // What a replayed run submits its jobs to behind the interposer: nothing.
    std::unique_ptr<tarn::client::JobOperationInterfaceExtension> noWorkers_;
    // The middleware's job operations before the run put its own in place.
    tarn::client::JobOperationInterfaceExtension* previousOperations_ = nullptr;
    bool operationsReplaced_ = false;
    bool gridEventsRouted_ = false;
    RunInterposer* interposer_ = nullptr;
    bool replayRun_ = false;
    BaseNode* runRoot_ = nullptr;
    std::chrono::steady_clock::time_point started_;
    std::optional<std::chrono::steady_clock::duration> endedAfter_;
    EventRelay relay_ {*this};
    EventLoop::WatchId progressTimer_ = 0;
    bool progressScheduled_ = false;
    DocumentCommands commands_;
};

} // namespace job_level
