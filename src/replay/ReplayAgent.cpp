/*
 * Coordinates logging and replaying a run. Three middleman agents stand between the search, the
 * middleware and the workers, and their targets are set for each run. Mode and runnable changes
 * are each bracketed by before and after state-change events, and the host is notified. initialize
 * connects the log database and either writes the run's environment or checks it against the
 * logged one. While replaying, each processNextReplay plays one row between two step events,
 * answerSubmit matches the search's submissions against dispatch rows, and finalize and reset tear
 * the run down. Listeners pause a replay by clearing the runnable flag.
 */
#include "replay/ReplayAgent.h"

#include "base/Numbers.h"
#include "config/BfsIni.h"
#include "config/IniSettings.h"
#include "joblevel/SingleThreadAdaptor.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "replay/DemoListeners.h"
#include "replay/ReplayClock.h"
#include "replay/ReplayDebugOutput.h"
#include "replay/ReplayHost.h"
#include "replay/ReplayNodeInformation.h"

#include <stdexcept>

namespace job_level {

namespace {

void notifyHost()
{
    if (ReplayHost* host = replayHost())
        host->replayStateChanged();
}

} // namespace

ReplayAgent::ReplayAgent()
    : currentMode_(ReplayMode::fromId(ReplayMode::kDisabled))
    , targetMode_(ReplayMode::fromId(ReplayMode::kLog))
    , jobOperationAgent_(*this)
    , middlewareEventAgent_(*this)
    , algorithmAgent_(*this)
{
    createDemoListeners();
}

ReplayAgent::~ReplayAgent() = default;

// Each call replaces the target, so the returned agent always forwards to the latest workers
// passed in.
tarn::client::JobOperationInterfaceExtension& ReplayAgent::jobOperationsFor(
    tarn::client::JobOperationInterfaceExtension& workers)
{
    jobOperationAgent_.setTarget(&workers);
    return jobOperationAgent_;
}

framework::MiddlewareEventInterface& ReplayAgent::eventListenerFor(
    framework::MiddlewareEventInterface& middleware)
{
    middlewareEventAgent_.setTarget(&middleware);
    return middlewareEventAgent_;
}

framework::AlgorithmInterface& ReplayAgent::algorithmFor(framework::AlgorithmInterface& search)
{
    algorithmAgent_.setTarget(&search);
    // The single-thread probe keeps the statistics in the search it runs beside.
    auto* bestFirst = dynamic_cast<framework::CommonBfsModules*>(&search);
    if (auto* adaptor = dynamic_cast<SingleThreadAdaptor*>(&search))
        bestFirst = &adaptor->parallel();
    // Without best-first modules the source is empty, and NodeManager then answers "0".
    if (bestFirst)
        nodeInformation_ = [bestFirst](BaseNode* node) { return nodeInformationOf(*bestFirst, node); };
    else
        nodeInformation_ = {};
    return algorithmAgent_;
}

// Leaves the middleman agents forwarding to nothing. Clearing runActive_ lets enable and disable
// proceed.
void ReplayAgent::releaseRun()
{
    jobOperationAgent_.setTarget(nullptr);
    middlewareEventAgent_.setTarget(nullptr);
    algorithmAgent_.setTarget(nullptr);
    nodeInformation_ = {};
    lastNewNode_ = nullptr;
    runActive_ = false;
}

bool ReplayAgent::enable()
{
    const char* refusal = nullptr;
    // Enabling works only from the disabled mode and never while a run is active.
    if (currentMode_.id != ReplayMode::kDisabled)
        refusal = "current mode != MODE_DISABLED";
    else if (runActive_)
        refusal = "Job-Level is running now";
    if (refusal) {
        replayLog(kLevelError) << "ReplayAgent enable failed: " << refusal;
        return false;
    }
    setCurrentMode(ReplayMode::fromId(ReplayMode::kNone));
    replayLog(kLevelDebug) << "ReplayAgent enabled";
    return true;
}

bool ReplayAgent::disable()
{
    const char* refusal = nullptr;
    // Disabling works only from the none mode, so a run must be finalized or reset first.
    if (currentMode_.id != ReplayMode::kNone)
        refusal = "current mode != MODE_NONE";
    else if (runActive_)
        refusal = "Job-Level is running now";
    if (refusal) {
        replayLog(kLevelError) << "ReplayAgent disable failed: " << refusal;
        return false;
    }
    setCurrentMode(ReplayMode::fromId(ReplayMode::kDisabled));
    replayLog(kLevelDebug) << "ReplayAgent disabled";
    return true;
}

void ReplayAgent::raise(ReplayEventRecord record) const
{
    record.code = event_code::raised(record.code, liveEvents_);
    ReplayEvent::raise(record);
}

void ReplayAgent::raiseAgentEvent(std::uint32_t code) const
{
    ReplayEventRecord record;
    record.code = code;
    raise(record);
}

void ReplayAgent::setCurrentMode(const ReplayMode& mode)
{
    // Setting the same mode again raises no events.
    if (mode == currentMode_)
        return;
    replayLog(kLevelDebug) << "mode changed from " << currentMode_.name() << " to " << mode.name();
    // The before event sees the old mode and the after event the new one.
    raiseAgentEvent(event_code::kAgentStateChange + event_code::kBefore);
    currentMode_ = mode;
    raiseAgentEvent(event_code::kAgentStateChange);
    notifyHost();
}

void ReplayAgent::setTargetMode(const ReplayMode& mode)
{
    // The mode is assigned and the host notified even when unchanged; only the log line depends on
    // a change.
    if (!(mode == targetMode_))
        replayLog(kLevelDebug) << "target mode changed from " << targetMode_.name() << " to " << mode.name();
    targetMode_ = mode;
    notifyHost();
}

void ReplayAgent::setRunnable(bool runnable)
{
    if (runnable == runnable_)
        return;
    replayLog(kLevelDebug) << "runnable flag: " << runnable_ << " --> " << runnable;
    raiseAgentEvent(event_code::kAgentStateChange + event_code::kBefore);
    runnable_ = runnable;
    raiseAgentEvent(event_code::kAgentStateChange);
    notifyHost();
}

void ReplayAgent::registerEntryPoint(const std::string& modeName, EntryPoint entryPoint)
{
    // A second registration under the same name replaces the first.
    entryPoints_[modeName] = std::move(entryPoint);
}

void ReplayAgent::readNextRow()
{
    // Empty once the log has no more rows; playCurrentRow then finalizes.
    nextRow_ = database_.readNextRow();
}

void ReplayAgent::processNextReplay()
{
    replayTrace(1, kLevelEvent) << "ReplayAgent::processNextReplay";
    try {
        // An invalid argument while playing a row resets the whole agent rather than leaving it
        // half way.
        playCurrentRow();
    } catch (const std::invalid_argument& error) {
        replayLog(kLevelError) << "processNextReplay(): " << error.what();
        reset();
    }
    replayTrace(-1, kLevelEvent) << "return";
}

void ReplayAgent::playCurrentRow()
{
    if (!runnable_) {
        replayLog(kLevelDebug) << "not runnable, replay paused";
        return;
    }
    replayTrace(0, kLevelEventArgs) << "mode: " << currentMode_.name();
    // Running out of rows ends the run through finalize.
    if (!nextRow_) {
        replayLog(kLevelInfo) << "no replay log remaining, replay done";
        finalize();
        return;
    }
    // Copied, because nextRow_ is read ahead while step.logRow keeps pointing at currentRow_.
    currentRow_ = *nextRow_;
    lastPlayedRow_ = currentRow_.logId;
    ReplayEventRecord step;
    step.code = event_code::kReplayStep + event_code::kBefore;
    step.jobId = currentRow_.jobId;
    step.text = currentRow_.arguments;
    step.logRow = &currentRow_;
    // Listeners see the row before it is played and can pause here, for example a LogListener at
    // its limit.
    raise(step);
    if (!runnable_) {
        replayLog(kLevelDebug) << "not runnable, replay paused (after listener)";
        return;
    }
    replayTrace(0, kLevelEventArgs) << "log id: " << currentRow_.logId;
    replayTrace(0, kLevelEventArgs) << "isDispatch: " << currentRow_.isDispatch();
    // A dispatch row does not read ahead here; answerSubmit moves past it when the search submits
    // the matching job.
    if (currentRow_.isDispatch()) {
        replayLog(kLevelDebug) << "process log: " << currentRow_.logId << " (onAvailableWorker)";
        middlewareEventAgent_.replayAvailableWorker();
        // The search submits the logged job from onAvailableWorker, which
        // moves the next row on. When it submitted nothing the same row
        // would come again at every step: pause instead.
        if (currentMode_.replays() && nextRow_ && nextRow_->logId == currentRow_.logId) {
            replayLog(kLevelError) << "replay paused: the search submitted no job for log row "
                                   << currentRow_.logId;
            setRunnable(false);
        }
    } else if (currentRow_.kind == ReplayLogRow::kDrop) {
        replayLog(kLevelDebug) << "process log: " << currentRow_.logId << " (onJobDropped)";
        // Reads ahead before delivering, so a job the target submits while handling the row is
        // matched against the row after it.
        readNextRow();
        middlewareEventAgent_.replayJobDropped(
            currentRow_.jobId, static_cast<std::int32_t>(leadingInt(currentRow_.arguments)));
    } else {
        replayLog(kLevelDebug) << "process log: " << currentRow_.logId << " (onMessage)";
        readNextRow();
        middlewareEventAgent_.replayMessage(currentRow_.jobId, currentRow_.arguments);
    }
    // The same record is raised again as the after event.
    step.code = event_code::kReplayStep;
    raise(step);
}

void ReplayAgent::reset()
{
    replayTrace(0, kLevelEvent) << "ReplayAgent::reset() at " << formatTimestamp(replayNow());
    // A log holds one run: the next logged run gets a file of its own.
    if (database_.connectionMode().logs())
        database_.setPath({});
    database_.disconnect();
    // A disabled agent stays disabled; any other mode falls back to none.
    if (currentMode_.id != ReplayMode::kDisabled)
        setCurrentMode(ReplayMode::fromId(ReplayMode::kNone));
    nextRow_.reset();
    setRunnable(false);
    // After a reset the next run logs unless a replay target is set again.
    setTargetMode(ReplayMode::fromId(ReplayMode::kLog));
}

bool ReplayAgent::initialize(BaseNode* runRoot)
{
    // A disabled agent reports success and does nothing.
    if (currentMode_.id == ReplayMode::kDisabled)
        return true;
    replayTrace(1, kLevelEvent) << "ReplayAgent::initialize() at " << formatTimestamp(replayNow());
    bool entersReplay = targetMode_.replays();
    bool started = true;
    // Returns true even though nothing starts.
    if (targetMode_.group == currentMode_.group) {
        replayLog(kLevelError) << "initialize(): nothing to initialize";
    } else if (targetMode_.id == ReplayMode::kNone) {
        replayLog(kLevelDebug) << "initialize(): no target mode, ReplayAgent will not start";
    } else {
        try {
            initializeRun(runRoot);
        } catch (const std::invalid_argument& error) {
            replayLog(kLevelError) << "initialize(): " << error.what();
            reset();
            // A replay that cannot use its log must not run live instead.
            started = !entersReplay;
        }
    }
    replayTrace(-1, kLevelEvent) << "return " << started;
    return started;
}

void ReplayAgent::initializeRun(BaseNode* runRoot)
{
    // Set before the first event of the run is raised, so every event of the run uses it.
    liveEvents_ = !targetMode_.replays();
    raiseAgentEvent(event_code::kAgentInitialize + event_code::kBefore);
    // Thrown after the before event; initialize catches it and resets.
    if (!runRoot)
        throw std::invalid_argument("no root to run on");
    environment_ = gatherEnvironment(*runRoot);
    // The mode changes before the connection is made, so the database connects in the run's own
    // mode.
    setCurrentMode(targetMode_);
    setRunnable(true);
    database_.connect(currentMode_, environment_.gameType);
    if (currentMode_.logs()) {
        database_.createTables();
        // One run per log: a second one appended would replay as one run.
        if (database_.loadInfo())
            throw std::invalid_argument("the log already holds a run: " + database_.path().string());
        replayLog(kLevelDebug) << "current environment:";
        replayLog(kLevelDebug) << environment_.gameType;
        replayLog(kLevelDebug) << environment_.sgfData;
        replayLog(kLevelDebug) << environment_.arguments;
        database_.insertInfo(environment_);
    } else {
        std::optional<ReplayEnvironment> logged = database_.loadInfo();
        if (!logged) {
            replayLog(kLevelInfo) << "warning: no environment data";
            replayLog(kLevelInfo) << "ReplayAgent may start under wrong configuration";
        } else {
            verifyEnvironment(environment_, *logged);
        }
        // Reads the first row ahead, so the first processNextReplay has a row to play.
        lastPlayedRow_ = 0;
        readNextRow();
    }
    raiseAgentEvent(event_code::kAgentInitialize);
}

void ReplayAgent::finalize()
{
    // Nothing to finalize while no run is on.
    if (currentMode_.id == ReplayMode::kNone || currentMode_.id == ReplayMode::kDisabled) {
        replayLog(kLevelDebug) << "finalize(): finished";
        return;
    }
    // The before event is raised while the run's mode is still current. reset moves to none before
    // the after event, on which listeners disable themselves.
    raiseAgentEvent(event_code::kAgentFinalize + event_code::kBefore);
    reset();
    replayTrace(0, kLevelEvent) << "ReplayAgent::finalize() at " << formatTimestamp(replayNow());
    replayOutput().reserved();
    raiseAgentEvent(event_code::kAgentFinalize);
    // Recomputed from the mode after the reset.
    liveEvents_ = !currentMode_.replays();
}

void ReplayAgent::saveLogData(std::int32_t kind, std::int32_t jobId, std::string_view arguments)
{
    try {
        // A failed save is only logged at panic level; the row is lost and the caller goes on.
        if (!currentMode_.logs())
            throw std::invalid_argument("mode mismatch at saveLogData");
        database_.insertRow(kind, jobId, arguments);
    } catch (const std::invalid_argument& error) {
        replayLog(kLevelPanic) << error.what();
    }
}

std::int32_t ReplayAgent::answerSubmit(std::string_view argument)
{
    // Returns job id 0 after resetting when the log is exhausted.
    if (!nextRow_) {
        replayLog(kLevelError) << "replay failed. no available log";
        reset();
        return 0;
    }
    // Needs the next row to be a dispatch with identical arguments; "a" against a logged "b"
    // resets the agent and returns 0.
    if (!nextRow_->isDispatch() || nextRow_->arguments != argument) {
        replayLog(kLevelError) << "replay failed. argument mismatch:";
        replayLog(kLevelError) << " now: " << argument;
        replayLog(kLevelError) << " log: " << nextRow_->arguments;
        reset();
        return 0;
    }
    std::int32_t jobId = nextRow_->jobId;
    lastPlayedRow_ = nextRow_->logId;
    replayLog(kLevelDebug) << "process log: " << nextRow_->logId << " (submitJob)";
    // Reading ahead here moves nextRow_ past the dispatch row, which keeps playCurrentRow from
    // pausing on it.
    readNextRow();
    return jobId;
}

void ReplayAgent::setDatabasePath(const std::filesystem::path& path)
{
    // An empty path closes the log and forgets it.
    if (path.empty()) {
        database_.disconnect();
        database_.setPath({});
        return;
    }
    replayLog(kLevelDebug) << "set database path to " << path.string();
    // Refused while a run logs or replays, so a running log never changes file.
    if (currentMode_.logs() || currentMode_.replays()) {
        replayLog(kLevelError) << "a run is using " << database_.path().string()
                               << "; the log is not changed";
        return;
    }
    // What an earlier log held must not pass for this one's.
    loggedEnvironment_.reset();
    try {
        database_.disconnect();
        database_.setPath(path);
        // Connects in the target mode, keyed by the current parameter set name.
        database_.connect(targetMode_, bfsIni().parameterSetName());
        loadLogInfo();
    } catch (const std::invalid_argument& error) {
        replayLog(kLevelError) << error.what();
    }
}

void ReplayAgent::loadLogInfo()
{
    loggedEnvironment_ = database_.loadInfo();
    const std::optional<ReplayEnvironment>& logged = loggedEnvironment_;
    if (!logged) {
        replayLog(kLevelInfo) << "warning: replay LogInfo not loaded.";
        replayLog(kLevelInfo) << "ReplayAgent may start under wrong configuration.";
        return;
    }
    replayLog(kLevelInfo) << "replay LogInfo loaded.";
    replayLog(kLevelDebug) << "LogInfo/GameType = " << logged->gameType;
    replayLog(kLevelDebug) << "LogInfo/SgfData = " << logged->sgfData;
    replayLog(kLevelDebug) << "LogInfo/Arguments = " << logged->arguments;
    std::string gameType = bfsIni().parameterSetName();
    // A different game type closes the file and throws; setDatabasePath catches it and logs it.
    if (logged->gameType != gameType) {
        replayLog(kLevelError) << "GameType mismatch: " << gameType << " " << logged->gameType;
        database_.disconnect();
        throw std::invalid_argument("invalid configuration!");
    }
    // Settings stored with the run may choose the target mode.
    if (std::optional<ReplayMode> mode = restoreSettings(logged->arguments))
        setTargetMode(*mode);
    // The log's mode may lead to another group than the one the file was
    // opened in; the run connects again in its own.
    if (database_.connectionMode().group != targetMode_.group)
        database_.disconnect();
}

void ReplayAgent::startReplay()
{
    try {
        // From none, a replay needs a replay target and an entry point. It looks first by mode
        // name, then by algorithm.
        if (currentMode_.id == ReplayMode::kNone) {
            if (!targetMode_.replays()) {
                replayLog(kLevelPanic) << "target mode != REPLAY when start replay";
                return;
            }
            auto entry = entryPoints_.find(targetMode_.name());
            if (entry == entryPoints_.end()) {
                // Falls back to the first entry, in the container's order, whose name parses to a
                // mode with the same algorithm; names that do not parse are skipped.
                entry = std::find_if(entryPoints_.begin(), entryPoints_.end(), [&](const auto& registered) {
                    try {
                        return ReplayMode::fromText(registered.first).algorithm == targetMode_.algorithm;
                    } catch (const std::invalid_argument&) {
                        return false;
                    }
                });
            }
            if (entry == entryPoints_.end()) {
                replayLog(kLevelError) << "no entry point for " << targetMode_.name();
                replayLog(kLevelInfo) << "ReplayAgent does not know what to do: UCT or PNS?";
                replayLog(kLevelInfo) << "Please trigger the JobLevel start button on the toolbar.";
                return;
            }
            // An entry registered with an empty callable cannot start anything.
            if (!entry->second) {
                replayLog(kLevelPanic) << "no entry point? " << targetMode_.name() << " not initialized";
                return;
            }
            replayLog(kLevelDebug) << "start ReplayAgent (entry point: " << entry->first << ")";
            // Made runnable before the entry point runs, so rows play as soon as the run begins.
            setRunnable(true);
            entry->second();
        } else if (currentMode_.replays()) {
            // In replay mode, start resumes a paused replay with the next row; when the replay is
            // already running, it only logs.
            if (runnable_) {
                replayLog(kLevelError) << "system is replaying now, no necessary to start!";
                return;
            }
            replayLog(kLevelDebug) << "resume ReplayAgent";
            setRunnable(true);
            processNextReplay();
        } else if (currentMode_.logs()) {
            replayLog(kLevelPanic) << "mode should not be LOG when replaying";
        }
    } catch (const std::invalid_argument& error) {
        replayLog(kLevelError) << error.what();
        reset();
    }
}

ReplayAgent& replayAgent()
{
    // One agent per process, created on first use.
    static ReplayAgent agent;
    return agent;
}

} // namespace job_level
