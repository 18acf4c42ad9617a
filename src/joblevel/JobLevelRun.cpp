/*
 * Drives one headless run in a fixed order: open connects to MySQL unless the storage mode is
 * SQLite, builds the storage on the adaptors and makes sure the tables exist; start then needs
 * that storage, builds the search on it, picks the grid client or a new local pool for the jobs
 * and hands the root to the algorithm through the middleware. An interposer, when the request
 * names one, wraps the job operations, the event listener and the algorithm before anything
 * starts. progress reads the counters of the search and the middleware and freezes the elapsed
 * time once the run is finalised.
 */
#include "joblevel/JobLevelRun.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "db/JobLevelTables.h"
#include "db/JobTableAccess.h"
#include "grid/EditorBrokerAgent.h"
#include "joblevel/framework/TreeLinks.h"

namespace job_level {

void JobLevelRun::QuietHost::showMessage(
    const std::string& caption, const std::string& text, MessageIcon icon)
{
    // Only error texts are kept, so that open can add the adaptor's last reason to its own
    // message; every message still goes to the debug console.
    if (icon == MessageIcon::Error)
        lastError = text;
    debugConsole() << caption << ": " << text << "\r\n";
}

JobLevelRun::JobLevelRun(EventLoop& loop, Request request)
    : loop_(loop)
    , request_(std::move(request))
{
}

JobLevelRun::~JobLevelRun()
{
    // A search still running is stopped and its jobs cancelled before any part of the run is
    // destroyed.
    if (search_ && search_->algorithm().isRunning())
        interrupt();
    // The search's handler writes the cache back; the workers go first so
    // that no event reaches a search that is gone.
    pool_.reset();
    // The grid client outlives the run, so it is detached here; otherwise it would keep this run's
    // middleware or interposer as its listener.
    if (request_.gridClient)
        request_.gridClient->setEventListener(nullptr);
    search_.reset();
}

bool JobLevelRun::open(std::string& error)
{
    const StorageMode mode = request_.storage.mode;
    if (mode != StorageMode::SQLite) {
        const MySqlLogin& login = request_.mysql;
        if (mysql_.connect(login.host, login.user, login.password, login.database, login.port) != 0) {
            error = "cannot connect to MySQL at " + login.host + ":" + std::to_string(login.port) + ": "
                + host_.lastError;
            return false;
        }
        // In the MySQL and cache modes the database name comes from the login and overrides what
        // the storage settings held.
        request_.storage.mysqlDatabase = login.database;
    }
    storage_
        = std::make_unique<JobLevelStorage>(mysql_, sqlite_, request_.storage, UctHandler::algorithmFields());
    storage_->primary().keepsGoPositions = true;
    if (storage_->openCache() != 0) {
        error = "cannot open the SQLite database " + request_.storage.cacheFile.string();
        return false;
    }
    if (!JobLevelTables(*storage_).ensureTables()) {
        error = "cannot create the job-level tables (are the scripts in "
            + request_.storage.scriptFolder.string() + "?)";
        return false;
    }
    return true;
}

bool JobLevelRun::start(BaseNode* root, std::string& error)
{
    if (!storage_) {
        error = "the database is not open";
        return false;
    }
    // The root must be a move that is also a position node; QorHandler then turns down records the
    // engine cannot play and gives its reason.
    if (!root || !root->isMove() || !framework::isPositionNode(root)) {
        error = "the run must start at a move";
        return false;
    }
    if (std::string why = QorHandler::unsupportedRecord(root); !why.empty()) {
        error = "the engine cannot play this record: " + why;
        return false;
    }
    // With a grid client the jobs go there; otherwise the run creates and owns a pool on its own
    // event loop.
    tarn::client::JobOperationInterfaceExtension* operations = request_.gridClient;
    if (!operations) {
        pool_ = std::make_unique<tarn::client::LocalWorkerPool>(loop_, request_.pool);
        operations = pool_.get();
    }
    search_ = std::make_unique<GoUctSearch>(*storage_, request_.search);
    framework::MiddlewareEventInterface* listener = &middleware_;
    framework::AlgorithmInterface* algorithm = &search_->algorithm();
    // Each part is swapped for the interposer's version in turn, so the middleware submits through
    // it, the workers report to it and the run is started through it; the search itself stays the
    // same.
    if (RunInterposer* interposer = request_.interposer) {
        operations = &interposer->jobOperationsFor(*operations);
        listener = &interposer->eventListenerFor(*listener);
        algorithm = &interposer->algorithmFor(*algorithm);
    }
    if (pool_)
        pool_->setEventListener(listener);
    else
        request_.gridClient->setEventListener(listener);
    middleware_.setJobOperationInterface(operations);
    middleware_.setJobSettings(request_.jobs);
    root_ = root;
    started_ = std::chrono::steady_clock::now();
    algorithm->start(&middleware_, root);
    // A start fails only when the search is not running and the middleware is not finalised, so a
    // run that ended during start still returns true.
    if (!search_->algorithm().isRunning() && !middleware_.isFinalized()) {
        error = "the search could not start (see the diagnostics with --verbose)";
        return false;
    }
    return true;
}

void JobLevelRun::interrupt()
{
    if (!search_)
        return;
    framework::CommonBfsModules& algorithm = search_->algorithm();
    algorithm.stop();
    // stop ends the dispatching, cancelAll withdraws the outstanding jobs, and the middleware is
    // then asked to finish.
    algorithm.cancelAll();
    middleware_.finishIfDrained();
}

JobLevelRun::Progress JobLevelRun::progress()
{
    Progress progress;
    // Before a run has started, every field keeps its default.
    if (!search_ || !root_)
        return progress;
    framework::CommonBfsModules& algorithm = search_->algorithm();
    progress.jobsSubmitted = algorithm.jobsSubmitted();
    progress.jobsRunning = static_cast<int>(middleware_.outstandingJobs());
    progress.positionsCreated = middleware_.nodeCounter();
    progress.rootValue = search_->handler().winValue(algorithm.key(root_));
    progress.rootMover = framework::moveColour(root_);
    const framework::PathEdge edge = algorithm.edgeInto(root_);
    auto fields = JobTableAccess(storage_->primary())
                      .getEdgeFields(edge.from, edge.to, "WinRate, MoveCount, JobCount");
    // The win rate is given only when all three fields came back and MoveCount exceeds JobCount:
    // MoveCount 5 and JobCount 3 give the WinRate, while 3 and 3 leave it empty.
    if (fields.size() == 3 && leadingInt(fields[1].second) > leadingInt(fields[2].second))
        progress.rootWinRate = leadingDouble(fields[0].second);
    progress.finished = finished();
    // The first call that finds the run finalised fixes the elapsed time, so later calls give the
    // run's length rather than the time since it started.
    if (progress.finished && !endedAfter_)
        endedAfter_ = std::chrono::steady_clock::now() - started_;
    progress.elapsed = endedAfter_.value_or(std::chrono::steady_clock::now() - started_);
    return progress;
}

} // namespace job_level
