/*
 * Drives job-level searches from the Go editor. It registers commands with their enable checks and
 * opens storage on demand: a SQLite file, in-memory SQLite for replays, or MySQL. It builds a
 * GoUctSearch, optionally wrapped by the single-thread adaptor, and chooses its workers: the grid,
 * a local pool, or none for replays, each optionally wrapped by the interposer. These are handed
 * to the middleware. releaseRun undoes all of it and must run before storage changes. A repeating
 * timer and the event relay keep the status bar current until the run ends.
 */
#include "joblevel/JobLevelControl.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "config/BfsIni.h"
#include "config/GoMctsIni.h"
#include "config/IniSettings.h"
#include "config/JobSettingIni.h"
#include "config/MySqlIni.h"
#include "config/SingleThreadIni.h"
#include "db/JobLevelTables.h"
#include "db/MySqlLoginFields.h"
#include "document/GoEditorDoc.h"
#include "document/Preorder.h"
#include "joblevel/CommandIds.h"
#include "joblevel/framework/Middleware.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/TagTable.h"

#include <algorithm>
#include <map>
#include <thread>

namespace job_level {

namespace {

constexpr const char* kRunCaption = "Run JL-MCTS";

// A "DB.ini" that still holds its bracketed default address names no server.
bool mysqlConfigured(const MySqlIni& ini)
{
    // An empty address, or a type number equal to SQLite's, also counts as no MySQL server;
    // storageMode then uses SQLite.
    return !ini.dbAddr.empty() && ini.dbAddr.front() != '['
        && ini.dbType != static_cast<int>(StorageMode::SQLite);
}

std::string firstValue(BaseNode* node, const char* id)
{
    // Returns an empty string when the tag is absent or has no values.
    const std::vector<std::string>* values = tagValues(node, id);
    return values && !values->empty() ? values->front() : std::string();
}

void setSingleValue(BaseNode* node, const char* id, const std::string& value)
{
    // Removing the tag before adding keeps a single value instead of appending to earlier ones.
    removeTag(node, id);
    addTagValue(node, id, value);
}

// The workers of a replayed run: the interposer in front answers every job
// from its log, so whatever reaches this side is refused.
class NoWorkers : public tarn::client::JobOperationInterfaceExtension {
public:
    std::int32_t submitJob(const tarn::client::JobDescription&) override { return 0; }
    int abortJob(std::int32_t) override { return kFailed; }
    int sendJobinput(std::int32_t, const std::string&) override { return kFailed; }
    int selectWorker(const std::vector<tarn::client::WorkerFilter>&, std::int32_t) override
    {
        return kFailed;
    }
    int selectWorker(const std::vector<std::int32_t>&, std::int32_t, std::int32_t) override
    {
        return kFailed;
    }
    std::optional<std::string> jobArgument(std::int32_t) const override { return std::nullopt; }
};

} // namespace

// sqliteFile_ starts as the environment's SQLite file; useSQLiteFile and auto login can replace it
// later.
JobLevelControl::JobLevelControl(GoEditorDoc& document, framework::Middleware& middleware, EventLoop& loop,
    DatabaseHost& databaseHost, Environment environment)
    : document_(document)
    , middleware_(middleware)
    , loop_(loop)
    , environment_(std::move(environment))
    , mysql_(&databaseHost)
    , sqliteFile_(environment_.sqliteFile)
{
    // The Go document reads and writes the "Go" parameter set of "Bfs.ini".
    if (bfsIni().parameterSetName() != "Go")
        bfsIni().selectParameterSet("Go");
    // The control becomes the document's observer last. The destructor detaches it first, so no
    // notification reaches a control that is being torn down.
    registerCommands();
    document_.setObserver(this);
}

JobLevelControl::~JobLevelControl()
{
    document_.setObserver(nullptr);
    // A running search is interrupted before its objects are released.
    if (isRunning())
        interrupt();
    releaseRun();
    // The progress timer's callback captures this, so the timer is cancelled here.
    loop_.cancel(progressTimer_);
}

void JobLevelControl::registerCommands()
{
    // Run requires a move node at a position, which matches startRun's own check.
    commands_.add(
        CommandId::kRunJobLevel, [this] { runJobLevel(); },
        [this] {
            BaseNode* current = document_.current();
            return !isRunning() && databaseReady() && current && current->isMove()
                && framework::isPositionNode(current);
        });
    // Pause and resume are enabled exclusively by the middleware's mode; stop is enabled for any
    // running search.
    commands_.add(
        CommandId::kPauseJobLevel, [this] { pause(); },
        [this] { return isRunning() && middleware_.mode() != framework::Middleware::kPaused; });
    commands_.add(
        CommandId::kResumeJobLevel, [this] { resume(); },
        [this] { return isRunning() && middleware_.mode() == framework::Middleware::kPaused; });
    commands_.add(
        CommandId::kStopJobLevel, [this] { interrupt(); }, [this] { return isRunning(); });
    // Loading and the simulators share this check. Unlike run, it accepts a position node that is
    // not a move.
    auto canLoad = [this] {
        BaseNode* current = document_.current();
        return !isRunning() && databaseReady() && current && framework::isPositionNode(current);
    };
    commands_.add(
        CommandId::kMySqlLoadChildren, [this] { loadChildren(); }, canLoad);
    commands_.add(
        CommandId::kMySqlLoadSubtree, [this] { loadSubtree(); }, canLoad);
    // The SQLite tables are the same tables: showing the current node again
    // shows what the views hold.
    commands_.add(
        CommandId::kSQLiteLoadSubtree, [this] { document_.goToNode(document_.current(), true, false); },
        canLoad);
    commands_.add(
        CommandId::kSimulateSelection, [this] { simulateSelection(); }, canLoad);
    commands_.add(
        CommandId::kSimulateDispatch, [this] { simulateDispatch(); }, canLoad);
    commands_.add(
        CommandId::kSimulateJobResults, [this] { simulateResultsFromFile(); }, canLoad);
    // Table initialisation needs no current node.
    commands_.add(
        CommandId::kInitializeJobTables, [this] { initializeTables(); },
        [this] { return !isRunning() && databaseReady(); });
}

// An unconfigured MySQL setup, or a type number storageModeFromNumber does not recognise, falls
// back to SQLite.
StorageMode JobLevelControl::storageMode() const
{
    const MySqlIni& ini = mySqlIni();
    if (!mysqlConfigured(ini))
        return StorageMode::SQLite;
    return storageModeFromNumber(ini.dbType).value_or(StorageMode::SQLite);
}

bool JobLevelControl::databaseReady() const
{
    // SQLite needs no connection; MySQL counts as ready only once connected.
    return storageMode() == StorageMode::SQLite || mysql_.isConnected();
}

bool JobLevelControl::useSQLiteFile(const std::filesystem::path& file)
{
    // The file cannot change under a running search. A new file takes effect when prepareStorage
    // next compares the place.
    if (isRunning())
        return false;
    sqliteFile_ = file;
    return true;
}

bool JobLevelControl::isRunning() const
{
    // A run counts as running while the algorithm and root are set and the middleware has not
    // finalized. After that, the objects stay for progress reports until releaseRun.
    return algorithm_ && runRoot_ && !middleware_.isFinalized();
}

GoUctSettings JobLevelControl::searchSettings() const
{
    GoUctSettings settings;
    const BfsIni& bfs = bfsIni();
    settings.bfs.maxCores = bfs.maxCores;
    settings.bfs.nodeLimit = bfs.nodeLimit;
    settings.bfs.delayedExpandNodes = bfs.delayedExpandNodes;
    settings.bfs.appName = bfs.appName;
    settings.bfs.appVersion = bfs.appVersion;
    settings.bfs.workFolder = environment_.workFolder;
    const GoMctsIni& mcts = goMctsIni();
    // Only the black simulation count from GoMcts.ini is used.
    settings.go.simulations = mcts.blackSimulationTimes;
    settings.go.logFolder = environment_.workFolder / "log";
    // The run log takes the SQLite file's stem (for example "runs/go.db" gives "go") or the MySQL
    // database name.
    settings.go.runLogName
        = storageMode() == StorageMode::SQLite ? sqliteFile_.stem().string() : mySqlIni().dbName;
    settings.uctConstant = mcts.uctConstant;
    settings.vConstant = mcts.vConstant;
    return settings;
}

// Reuses the open storage when its mode and location match, so repeated loads keep one storage.
// Otherwise it releases the last run, which works on the old tables, and opens a new storage.
bool JobLevelControl::prepareStorage(std::string& error, bool inMemory, bool flush)
{
    static const std::filesystem::path kInMemory = ":memory:";
    const StorageMode mode = inMemory ? StorageMode::SQLite : storageMode();
    // For MySQL the path is empty, so the place changes only with the mode.
    const auto place = std::make_pair(mode,
        inMemory                          ? kInMemory
            : mode == StorageMode::SQLite ? sqliteFile_
                                          : std::filesystem::path());
    if (storage_ && storagePlace_ == place)
        return true;
    // What the last run left works on the tables that go now.
    releaseRun();
    storage_.reset();
    storagePlace_.reset();
    // Defaults apply when the MySQL ini yields no settings; mode and script folder are always
    // overridden.
    StorageSettings settings = storageSettingsFrom(mySqlIni()).value_or(StorageSettings {});
    settings.mode = mode;
    settings.scriptFolder = environment_.scriptFolder;
    if (inMemory) {
        settings.inMemorySQLite = true;
    } else if (mode == StorageMode::SQLite) {
        // The tables themselves: on disk, and kept from run to run.
        settings.inMemorySQLite = false;
        settings.cacheFile = sqliteFile_;
        settings.keepCacheFile = true;
    } else {
        if (!mysql_.isConnected()) {
            error = "The MySQL database is not connected.";
            return false;
        }
        settings.mysqlDatabase = mySqlIni().dbName;
        // The cache file name from the settings is resolved against the work folder, and it is not
        // marked to be kept.
        settings.cacheFile = environment_.workFolder / settings.cacheFile;
    }
    auto storage
        = std::make_unique<JobLevelStorage>(mysql_, sqlite_, settings, UctHandler::algorithmFields());
    storage->primary().keepsGoPositions = true;
    // On failure storage_ and storagePlace_ stay cleared, so the next call tries again from
    // scratch.
    if (storage->openCache() != 0) {
        error = "Cannot open the SQLite database " + settings.cacheFile.string() + ".";
        return false;
    }
    JobLevelTables tables(*storage);
    // With flush the tables are reinitialised; otherwise ensureTables only makes sure they exist.
    if (!(flush ? tables.initialiseTables(true, true) : tables.ensureTables())) {
        error = "Cannot create the job-level tables (are the scripts in " + settings.scriptFolder.string()
            + "?).";
        return false;
    }
    // Storage and place are stored only after every step has succeeded.
    storage_ = std::move(storage);
    storagePlace_ = place;
    return true;
}

bool JobLevelControl::runJobLevel()
{
    return startRun(document_.current(), false);
}

bool JobLevelControl::runReplay(BaseNode* root)
{
    // A replay gets no real workers, so without an interposer answering from its log, its jobs
    // would never be answered.
    if (!interposer_) {
        showMessage(kRunCaption, "Nothing is set up to answer a replay's jobs.", MessageIcon::Error);
        return false;
    }
    return startRun(root, true);
}

bool JobLevelControl::startRun(BaseNode* root, bool replay)
{
    // These are the run command's conditions; the database is checked later by prepareStorage.
    if (isRunning() || !root || !root->isMove() || !framework::isPositionNode(root))
        return false;
    // An empty reason means the engine can play the record.
    if (std::string why = QorHandler::unsupportedRecord(root); !why.empty()) {
        showMessage(kRunCaption, "The engine cannot play this record: " + why, MessageIcon::Error);
        return false;
    }
    // Released before preparing storage, because prepareStorage may replace the tables the old run
    // uses. A replay passes inMemory as true.
    releaseRun();
    std::string error;
    if (!prepareStorage(error, replay)) {
        showMessage(kRunCaption, error, MessageIcon::Error);
        return false;
    }
    replayRun_ = replay;
    // Only real runs stamp the record's root with the algorithm and database; treeLoaded later
    // uses these tags to offer a login.
    if (!replay)
        writeRootProperties();

    const GoUctSettings settings = searchSettings();
    // Each run gets a new search; algorithm_ points into it unless the adaptor takes over.
    search_ = std::make_unique<GoUctSearch>(*storage_, settings);
    algorithm_ = &search_->algorithm();
    const SingleThreadIni& probe = singleThreadIni();
    // With the single-thread probe, the Go handler reports to the adaptor's parallel algorithm and
    // the adaptor becomes what is started. At least one thread is used.
    if (probe.enableSingleThread) {
        adaptor_ = std::make_unique<SingleThreadAdaptor>(
            settings.bfs, SingleThreadSettings {probe.nodeLimit, std::max(1, probe.threadCount)});
        adaptor_->setIntegrator(&search_->integrator());
        search_->integrator().getGameHandler().attach(&adaptor_->parallel());
        algorithm_ = adaptor_.get();
    }
    // runAlgorithm picks the adaptor's parallel algorithm when present, so added nodes are
    // reported by whichever algorithm grows the tree.
    runAlgorithm().setNodeAddedCallback([this](MoveNode* node) { nodeAdded(node); });

    // The grid is used only outside replays, when the grid callback exists and reports ready, and
    // the middleware already has job operations.
    const bool onGrid
        = !replay && environment_.gridReady && environment_.gridReady() && middleware_.jobOperations();
    // The middleware's current operations are remembered so releaseRun can put them back.
    previousOperations_ = middleware_.jobOperations();
    tarn::client::JobOperationInterfaceExtension* operations = previousOperations_;
    framework::MiddlewareEventInterface* listener = &relay_;
    if (replay) {
        noWorkers_ = std::make_unique<NoWorkers>();
        operations = noWorkers_.get();
    } else if (!onGrid) {
        tarn::client::LocalWorkerPool::Settings pool;
        pool.program = environment_.engine;
        // A worker count of 0 or less means one per hardware thread; at least 1, since
        // hardware_concurrency may report 0.
        pool.workers = environment_.workers > 0
            ? environment_.workers
            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        pool_ = std::make_unique<tarn::client::LocalWorkerPool>(loop_, pool);
        operations = pool_.get();
    }
    framework::AlgorithmInterface* started = algorithm_;
    // The interposer wraps operations, listener and algorithm, so it sees every job, event and
    // start.
    if (interposer_) {
        operations = &interposer_->jobOperationsFor(*operations);
        listener = &interposer_->eventListenerFor(relay_);
        started = &interposer_->algorithmFor(*algorithm_);
    }
    // Local pool events go through the listener, so the relay can update progress after each one.
    if (pool_)
        pool_->setEventListener(listener);
    // Grid events are rerouted only when an interposer must see them; releaseRun routes them back
    // with nullptr.
    if (onGrid && interposer_ && environment_.routeGridEvents) {
        environment_.routeGridEvents(listener);
        gridEventsRouted_ = true;
    }
    // The middleware's operations are replaced only when they differ; operationsReplaced_ tells
    // releaseRun to restore them.
    if (operations != previousOperations_) {
        middleware_.setJobOperationInterface(operations);
        operationsReplaced_ = true;
    }
    const JobSettingIni& jobs = jobSettingIni();
    framework::JobSettings jobSettings;
    jobSettings.priority = jobs.privilege;
    // A core count below 1 in the ini becomes 1.
    jobSettings.cores = std::max(1, jobs.cores);
    // A local engine process can always be stopped.
    jobSettings.abortable = jobs.abortable || !onGrid;
    jobSettings.avgTime = jobs.averageTime;
    jobSettings.maxTime = jobs.maxTime;
    middleware_.setJobSettings(jobSettings);

    // runRoot_ and attached_ are set before start, so that releaseRun can undo a failed start,
    // including detaching attached_ from the middleware.
    runRoot_ = root;
    started_ = std::chrono::steady_clock::now();
    // endedAfter_ is cleared so that elapsed time counts from this run's start.
    endedAfter_.reset();
    attached_ = started;
    started->start(&middleware_, root);
    // A search that is neither running nor finalized failed to start. One that finished at once
    // still counts as started.
    if (!algorithm_->isRunning() && !middleware_.isFinalized()) {
        releaseRun();
        showMessage(kRunCaption, "The search could not start (see the debug console).", MessageIcon::Error);
        return false;
    }
    // The timer handles later updates; this call reports at once.
    scheduleProgress();
    showProgress();
    return true;
}

// Serves loads, table setup and the simulators outside a run. The search is kept across calls
// until releaseRun, which a storage change triggers, resets it.
GoUctSearch* JobLevelControl::prepareSearch(const std::string& caption)
{
    std::string error;
    if (!prepareStorage(error)) {
        showMessage(caption, error, MessageIcon::Error);
        return nullptr;
    }
    if (!search_)
        search_ = std::make_unique<GoUctSearch>(*storage_, searchSettings());
    runAlgorithm().bindHandlers();
    return search_.get();
}

framework::CommonBfsModules& JobLevelControl::runAlgorithm()
{
    // Needs search_ to be set when there is no adaptor.
    return adaptor_ ? adaptor_->parallel() : search_->algorithm();
}

bool JobLevelControl::loadChildren()
{
    return load(false);
}

bool JobLevelControl::loadSubtree()
{
    return load(true);
}

bool JobLevelControl::load(bool subtree)
{
    static constexpr const char* kCaption = "Load from the job-level tables";
    BaseNode* node = document_.current();
    if (isRunning() || !node || !framework::isPositionNode(node))
        return false;
    GoUctSearch* search = prepareSearch(kCaption);
    if (!search)
        return false;
    QorHandler& go = search->goHandler();
    // The whole line, so that the statistics of every edge on it can be read.
    for (BaseNode* n : framework::lineOfPlay(node)) {
        // Stops at the first move without a position key; earlier moves stay prepared.
        if (!go.prepareNode(n)) {
            showMessage(kCaption, "A move of the line of play has no position key.", MessageIcon::Error);
            return false;
        }
    }
    // Counts the subtree's nodes in preorder up to its last node. The document is marked modified
    // only if loading changed the count, for example from 5 to 8.
    auto subtreeSize = [node] {
        std::size_t size = 0;
        const BaseNode* last = preorderLast(node);
        for (const BaseNode* n = node; n; n = n == last ? nullptr : preorderNext(n))
            ++size;
        return size;
    };
    const std::size_t before = subtreeSize();
    if (subtree)
        go.loadSubtree(node, false);
    else
        go.loadChildren(node, false);
    if (subtreeSize() != before)
        document_.setModified(true);
    BaseNode* target = node;
    // After loading children, the view moves to the first child position if there is one;
    // otherwise it stays on the node.
    if (!subtree) {
        const std::vector<MoveNode*> children = framework::childPositions(node);
        if (!children.empty())
            target = children.front();
    }
    document_.goToNode(target, true, true);
    return true;
}

bool JobLevelControl::initializeTables()
{
    static constexpr const char* kCaption = "Initialize job-level tables";
    // Opening the storage makes the tables it lacks.
    if (isRunning() || !prepareSearch(kCaption))
        return false;
    // Flushing is offered only for MySQL and happens only on Yes; SQLite tables were already made
    // by prepareSearch.
    if (storage_->mode() != StorageMode::SQLite
        && document_.ask(
               kCaption, storage_->flushConfirmationText(), MessageButtons::YesNo, MessageIcon::Question)
            == MessageAnswer::Yes) {
        // The storage is made again over the flushed database, its cache
        // empty. The editor's nodes keep their keys; only the rows go.
        releaseRun();
        // The storage is dropped because prepareStorage would otherwise return early for the same
        // place and never flush.
        storage_.reset();
        storagePlace_.reset();
        std::string error;
        if (!prepareStorage(error, false, true)) {
            showMessage(kCaption, error, MessageIcon::Error);
            return false;
        }
    }
    document_.ask(kCaption, "The job-level tables are ready.\nDB type: " + storage_->describeStorage(),
        MessageButtons::Ok, MessageIcon::Information);
    return true;
}

void JobLevelControl::nodeAdded(MoveNode* node)
{
    // The parent is sent with the hint so the views can redraw the branch that grew.
    document_.notify(UpdateHint {kUpdateNodeAdded, node->up});
    document_.setModified(true);
}

SimulateBfsAlgorithm* JobLevelControl::prepareSimulator()
{
    // Storage errors are shown under the caption "ERROR!".
    if (isRunning() || !prepareSearch("ERROR!"))
        return nullptr;
    // The simulator is kept between calls and uses the search's integrator; releaseRun drops it
    // along with the search.
    if (!simulator_) {
        simulator_ = std::make_unique<SimulateBfsAlgorithm>(searchSettings().bfs);
        simulator_->setIntegrator(&search_->integrator());
        simulator_->setNodeAddedCallback([this](MoveNode* node) { nodeAdded(node); });
    }
    return simulator_.get();
}

bool JobLevelControl::simulateSelection()
{
    SimulateBfsAlgorithm* simulator = prepareSimulator();
    if (!simulator)
        return false;
    BaseNode* selected = simulator->simulateSelection(document_.current());
    if (!selected) {
        showMessage("ERROR!", "Selection fail!", MessageIcon::Error);
        return false;
    }
    document_.goToNode(selected, true, false);
    return true;
}

bool JobLevelControl::simulateDispatch()
{
    SimulateBfsAlgorithm* simulator = prepareSimulator();
    if (!simulator)
        return false;
    BaseNode* current = document_.current();
    if (!simulator->simulateDispatch(current)) {
        showMessage("ERROR!", "Dispatch fail!", MessageIcon::Error);
        return false;
    }
    document_.setModified(true);
    // The node's job mark and trace show.
    document_.goToNode(current, true, false);
    return true;
}

bool JobLevelControl::simulateResultsFromFile()
{
    SimulateBfsAlgorithm* simulator = prepareSimulator();
    if (!simulator)
        return false;
    SimulateBfsAlgorithm::FileDialogs dialogs;
    // Without a host no file can be chosen, and the chooser returns nothing.
    dialogs.chooseFile = [this]() -> std::optional<std::filesystem::path> {
        DocumentHost* host = document_.host();
        return host ? host->chooseOpenFile("Simulate job results in files", environment_.workFolder)
                    : std::nullopt;
    };
    dialogs.show = [this](const std::string& caption, const std::string& text, MessageIcon icon) {
        document_.ask(caption, text, MessageButtons::Ok, icon);
    };
    BaseNode* reached = simulator->simulateResultsFromFile(document_.current(), dialogs);
    // A null result leaves the view where it is.
    if (!reached)
        return false;
    document_.goToNode(reached, true, true);
    return true;
}

void JobLevelControl::writeRootProperties()
{
    BaseNode* first = document_.root();
    // SQLite runs record the SQLite address marker, port 0 and the file's absolute normalised
    // path, so offerAutoLogin can tell them apart and reopen the same file later.
    const bool sqlite = storageMode() == StorageMode::SQLite;
    const MySqlIni& ini = mySqlIni();
    setSingleValue(first, "JLALG", "UCT");
    setSingleValue(first, "JLDBADDR", sqlite ? std::string(kSQLiteAddress) : ini.dbAddr);
    setSingleValue(first, "JLDBPORT", formatInt(sqlite ? 0 : ini.dbPort));
    setSingleValue(first, "JLDBNAME",
        sqlite ? std::filesystem::absolute(sqliteFile_).lexically_normal().string() : ini.dbName);
    commitTags();
    document_.setModified(true);
}

void JobLevelControl::pause()
{
    // Progress is shown even when nothing runs, so the status panes reflect the current state.
    if (isRunning())
        middleware_.pause();
    showProgress();
}

void JobLevelControl::resume()
{
    if (isRunning())
        middleware_.resume();
    showProgress();
}

void JobLevelControl::interrupt()
{
    if (!isRunning())
        return;
    // Stopping and cancelling withdraw every outstanding job before the middleware is asked to
    // finish.
    algorithm_->stop();
    algorithm_->cancelAll();
    // Results kept while paused belong to withdrawn jobs: they are dropped.
    if (middleware_.mode() == framework::Middleware::kPaused)
        middleware_.resume();
    middleware_.finishIfDrained();
    showProgress();
}

void JobLevelControl::releaseRun()
{
    // The workers go first so that no event reaches a search that is gone.
    if (operationsReplaced_)
        middleware_.setJobOperationInterface(previousOperations_);
    operationsReplaced_ = false;
    previousOperations_ = nullptr;
    if (gridEventsRouted_)
        environment_.routeGridEvents(nullptr);
    gridEventsRouted_ = false;
    pool_.reset();
    // Detaches only if the middleware still holds this run's algorithm, leaving any other
    // algorithm set meanwhile in place.
    if (attached_ && middleware_.algorithm() == attached_)
        middleware_.setAlgorithm(nullptr);
    attached_ = nullptr;
    if (interposer_)
        interposer_->releaseRun();
    noWorkers_.reset();
    // The simulator and adaptor hold the integrator of search_, so they are reset before it.
    algorithm_ = nullptr;
    simulator_.reset();
    adaptor_.reset();
    search_.reset();
    runRoot_ = nullptr;
}

void JobLevelControl::contentsDeleting()
{
    // The tree's nodes are about to go, so the run is ended and released first, and both Go panes
    // are cleared.
    interrupt();
    releaseRun();
    setPane(StatusBar::Go, 0, "");
    setPane(StatusBar::Go, 1, "");
}

void JobLevelControl::treeLoaded(bool opened)
{
    // Only records stamped by a run carry JLALG (see writeRootProperties).
    if (opened && hasTag(document_.root(), "JLALG"))
        offerAutoLogin();
}

void JobLevelControl::offerAutoLogin()
{
    static constexpr const char* kCaption = "Auto Login";
    BaseNode* first = document_.root();
    const std::string address = firstValue(first, "JLDBADDR");
    const std::string name = firstValue(first, "JLDBNAME");
    MySqlLoginFields fields;
    fields.port = firstValue(first, "JLDBPORT");
    const std::optional<int> port = fields.portNumber();
    // The port is checked before the address, so a bad port also stops SQLite records, which store
    // "0".
    if (!port) {
        showMessage(kCaption,
            "The record's database port \"" + fields.port
                + "\" is not a number; the database is not connected.",
            MessageIcon::Error);
        return;
    }
    // For SQLite, only the file used by the next storage preparation changes; nothing is opened
    // now.
    if (address == kSQLiteAddress) {
        if (document_.ask(kCaption, "Auto login to database?\n @ SQLite file: " + name, MessageButtons::YesNo,
                MessageIcon::Question)
            == MessageAnswer::Yes)
            sqliteFile_ = name;
        return;
    }
    if (document_.ask(kCaption,
            "Auto login to database?\n @ " + address + ":" + formatInt(*port) + "\n @ database: " + name,
            MessageButtons::YesNo, MessageIcon::Question)
        != MessageAnswer::Yes)
        return;
    // Accepted MySQL details overwrite the ini's values; username and password still come from the
    // ini.
    MySqlIni& ini = mySqlIni();
    ini.dbAddr = address;
    ini.dbPort = *port;
    ini.dbName = name;
    mysql_.connect(address, ini.username, ini.password, name, *port);
}

void JobLevelControl::currentNodeChanged(BaseNode* node, bool refreshViews)
{
    if (!refreshViews)
        return;
    if (isRunning())
        showProgress();
    describeCurrentNode(node);
}

void JobLevelControl::describeCurrentNode(BaseNode* node)
{
    // A branch node stands for the move above it; a branch with no parent leaves nothing to show.
    BaseNode* shown = node && node->isBranch() ? node->up : node;
    if (!shown)
        return;
    // A node that is still a branch clears the node pane. Pane 0 is cleared only without a run,
    // because a run's progress lives there.
    if (shown->isBranch()) {
        setPane(StatusBar::Go, 1, "");
        if (!runRoot_)
            setPane(StatusBar::Go, 0, "");
        return;
    }
    // Only a search that exists is asked: moving around a record never
    // opens a database by itself.
    if (!search_ || !databaseReady() || !storage_)
        return;
    framework::CommonBfsModules& algorithm = runAlgorithm();
    // Key 0 means the node has no row in the tables, so its description is cleared.
    if (algorithm.key(shown) == 0) {
        setPane(StatusBar::Go, 1, "");
        return;
    }
    std::string text;
    // Pairs are joined as "label: value" with ", " between them, for example "a: 1, b: 2".
    for (const auto& [label, value] : search_->handler().describeNode(algorithm.edgeInto(shown)))
        text += (text.empty() ? "" : ", ") + label + ": " + value;
    setPane(StatusBar::Go, 1, text);
}

JobLevelControl::Progress JobLevelControl::progress() const
{
    Progress progress;
    if (!algorithm_ || !runRoot_)
        return progress;
    // This is the same choice runAlgorithm makes.
    auto& parallel = adaptor_ ? adaptor_->parallel() : search_->algorithm();
    progress.running = isRunning();
    progress.paused = progress.running && middleware_.mode() == framework::Middleware::kPaused;
    progress.jobsSubmitted = parallel.jobsSubmitted();
    progress.jobsRunning = static_cast<int>(middleware_.outstandingJobs());
    progress.positionsCreated = middleware_.nodeCounter();
    progress.rootValue = search_->handler().winValue(parallel.key(runRoot_));
    // Once the run has ended, elapsed time stays at the recorded end.
    progress.elapsed = endedAfter_.value_or(std::chrono::steady_clock::now() - started_);
    const double seconds = std::chrono::duration<double>(progress.elapsed).count();
    // For example, 40 submitted with 6 running gives 34 done; over 17 seconds that is 2.0 jobs/s.
    // Zero seconds gives 0 instead of a division.
    const int done = progress.jobsSubmitted - progress.jobsRunning;
    progress.jobsPerSecond = seconds > 0 ? done / seconds : 0.0;
    return progress;
}

std::optional<JobLevelControl::NodeReport> JobLevelControl::describeNode(BaseNode* node)
{
    if (!search_ || !node || !node->isMove())
        return std::nullopt;
    auto& parallel = adaptor_ ? adaptor_->parallel() : search_->algorithm();
    const std::uint64_t key = parallel.key(node);
    if (key == 0)
        return std::nullopt;
    NodeReport report;
    report.node = parallel.handler().describeNode(parallel.edgeInto(node));
    report.children = parallel.handler().describeChildren(key);
    // The moves below the node: its next move, or the first move of each
    // of its variations.
    std::map<std::string, BaseNode*> moves;
    // Moves are keyed by their key as unsigned decimal text, to match ToHashkey values as text;
    // for a duplicate key, emplace keeps the first move.
    auto note = [&](BaseNode* move) {
        if (move && move->isMove())
            moves.emplace(formatUnsigned(parallel.key(move)), move);
    };
    // A branch below the node means variations, and each branch's first move is taken; otherwise
    // the single next move is taken.
    if (BaseNode* below = node->down; below && below->isBranch()) {
        for (BaseNode* branch = below; branch; branch = branch->getRight())
            note(branch->down);
    } else {
        note(below);
    }
    // childNodes runs parallel to children index by index. An entry is null when no ToHashkey
    // matches a move below; if ToHashkey repeats, the last one decides.
    for (const framework::NodeStatistics& child : report.children) {
        BaseNode* move = nullptr;
        for (const auto& [column, value] : child) {
            if (column == "ToHashkey") {
                auto found = moves.find(value);
                move = found == moves.end() ? nullptr : found->second;
            }
        }
        report.childNodes.push_back(move);
    }
    return report;
}

void JobLevelControl::scheduleProgress()
{
    // The flag keeps a second timer from starting. The callback reschedules only while running, so
    // ticks stop after the first report that sees the run ended.
    if (progressScheduled_)
        return;
    progressScheduled_ = true;
    progressTimer_ = loop_.startTimer(environment_.progressInterval, [this] {
        progressScheduled_ = false;
        showProgress();
        if (isRunning())
            scheduleProgress();
    });
}

void JobLevelControl::showProgress()
{
    if (!algorithm_ || !runRoot_)
        return;
    bool justEnded = false;
    // The first report after the run stops freezes the elapsed time and flags the end exactly
    // once.
    if (!isRunning() && !endedAfter_) {
        endedAfter_ = std::chrono::steady_clock::now() - started_;
        justEnded = true;
    }
    const Progress p = progress();
    const int done = p.jobsSubmitted - p.jobsRunning;
    std::string state = p.paused ? "paused" : p.running ? "running" : "finished";
    std::string text = "JL-MCTS " + state + ": " + formatInt(done) + " jobs done, "
        + formatInt(p.positionsCreated) + " positions, " + formatFixed(p.jobsPerSecond, 1) + " jobs/s";
    // A root value of 1 reads as a Black win, any other non-zero value as a White win, and 0 adds
    // nothing.
    if (p.rootValue != 0)
        text += p.rootValue == 1 ? ", Black wins" : ", White wins";
    setPane(StatusBar::Go, 0, text);
    setPane(StatusBar::Basic, 0,
        "Doing#: " + formatInt(p.jobsRunning) + " Total Jobs#: " + formatInt(p.jobsSubmitted));
    const BaseNode* current = document_.current();
    setPane(StatusBar::Basic, 7, "Current Jobs#: " + formatInt(current ? current->jobMarkCount : 0));
    // The windows refresh their commands and texts for the ended run.
    if (justEnded)
        document_.notify(UpdateHint {kUpdateTreeChanged});
}

void JobLevelControl::setPane(StatusBar bar, int pane, const std::string& text) const
{
    // Does nothing when the document has no host.
    if (DocumentHost* host = document_.host())
        host->setStatusPane(bar, pane, text);
}

void JobLevelControl::EventRelay::after()
{
    // Catches the end of a run between timer ticks: the first event after finalizing shows the
    // final progress, and later events find endedAfter_ already set.
    if (control_.runRoot_ && !control_.isRunning() && !control_.endedAfter_)
        control_.showProgress();
}

void JobLevelControl::EventRelay::onAvailableWorker()
{
    control_.middleware_.onAvailableWorker();
    after();
}

void JobLevelControl::EventRelay::onMessage(std::int32_t jobId, const std::string& message)
{
    control_.middleware_.onMessage(jobId, message);
    after();
}

void JobLevelControl::EventRelay::onJobAssignDone(std::int32_t jobId)
{
    // Only forwarded; no progress check follows an assignment.
    control_.middleware_.onJobAssignDone(jobId);
}

void JobLevelControl::EventRelay::onJobDropped(std::int32_t jobId, std::int32_t workerId)
{
    control_.middleware_.onJobDropped(jobId, workerId);
    after();
}

void JobLevelControl::EventRelay::onJobDone(std::int32_t jobId, std::int32_t workerId)
{
    control_.middleware_.onJobDone(jobId, workerId);
    after();
}

void JobLevelControl::EventRelay::onMessageDelayed(
    std::int32_t jobId, std::int32_t sleep, const std::string& message)
{
    control_.middleware_.onMessageDelayed(jobId, sleep, message);
    after();
}

void JobLevelControl::showMessage(const std::string& caption, const std::string& text, MessageIcon icon) const
{
    // Every message is also logged to the debug console before the dialog opens.
    debugConsole() << caption << ": " << text << "\r\n";
    document_.ask(caption, text, MessageButtons::Ok, icon);
}

} // namespace job_level
