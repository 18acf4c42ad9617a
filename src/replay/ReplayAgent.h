#pragma once

#include "joblevel/RunInterposer.h"
#include "replay/AlgorithmInterfaceAgent.h"
#include "replay/JobOperationInterfaceAgent.h"
#include "replay/MiddlewareEventInterfaceAgent.h"
#include "replay/NodeListener.h"
#include "replay/ReplayDatabase.h"
#include "replay/ReplayEnvironment.h"
#include "replay/ReplayEvent.h"
#include "replay/ReplayLogRow.h"
#include "replay/ReplayMode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

class BaseNode;
class CBaseEditorDoc;

namespace job_level {

// Records job-level runs into replay logs and plays them back without the
// grid: in a replay the search runs again while every job it submits is
// answered from the log. One process-wide object (replayAgent()); every
// call arrives on the GUI thread.
//
// Inside the agent failures are std::invalid_argument errors; the
// operations below are its entry points and catch them, reporting on the
// replay output (replayOutput()) and resetting the agent where a run cannot
// go on. None of them throws.
class ReplayAgent : public RunInterposer {
public:
    // Starts a job-level run of one kind (the Go document registers the UCT run).
    using EntryPoint = std::function<void()>;
    using NodeInformationSource = std::function<NodeInformationList(BaseNode*)>;

    ReplayAgent();
    ~ReplayAgent() override;
    ReplayAgent(const ReplayAgent&) = delete;
    ReplayAgent& operator=(const ReplayAgent&) = delete;

    // The proxies stay in the chain between the middleware, the algorithm
    // and whoever runs jobs for the life of the program; while the agent is
    // disabled they only pass calls on. Enabling (DISABLED to NONE) and
    // disabling (NONE to DISABLED) are refused while a run is active.
    bool enable();
    bool disable();
    // Whether a job-level run is between its initialize and finalize.
    bool runActive() const { return runActive_; }
    void setRunActive(bool active) { runActive_ = active; }

    // The mode in force (DISABLED until enabled) and the one the next run uses.
    const ReplayMode& currentMode() const { return currentMode_; }
    const ReplayMode& targetMode() const { return targetMode_; }
    void setTargetMode(const ReplayMode& mode);
    // Whether a replay may advance; listeners clear it to pause.
    bool runnable() const { return runnable_; }
    void setRunnable(bool runnable);
    const ReplayLogRow& currentRow() const { return currentRow_; }
    // The LogId of the last row the current or last replay played, as a
    // step or as a submitted job it answered (one step may submit several
    // jobs); 0 before the first. Kept when the replay ends.
    std::int32_t lastPlayedRow() const { return lastPlayedRow_; }
    // The row the next step or submitted job takes; nothing at the end of the log.
    const std::optional<ReplayLogRow>& nextRow() const { return nextRow_; }
    const ReplayEnvironment& environment() const { return environment_; }
    // The environment saved in the log last opened for replay.
    const std::optional<ReplayEnvironment>& loggedEnvironment() const { return loggedEnvironment_; }
    // Whether events now carry the live flag (0x80 in the low byte): outside
    // a replay. Recomputed when a run enters and when it is finalised.
    bool liveEvents() const { return liveEvents_; }
    // What the idle pump asks: a replay is on and may advance.
    bool wantsReplayStep() const { return currentMode_.replays() && runnable_; }

    // The active document: its current node is the @-variables' node, a
    // node finder moves it, and a log's game is opened in it when it is
    // empty. Not owned; nullptr for none.
    void setDocument(CBaseEditorDoc* document) { document_ = document; }
    CBaseEditorDoc* document() const { return document_; }
    // How node listeners read a node's information; empty when the run's
    // algorithm reports none.
    void setNodeInformationSource(NodeInformationSource source) { nodeInformation_ = std::move(source); }
    const NodeInformationSource& nodeInformationSource() const { return nodeInformation_; }
    // The node the algorithm's handling of the current job message created.
    BaseNode* lastNewNode() const { return lastNewNode_; }
    void setLastNewNode(BaseNode* node) { lastNewNode_ = node; }

    // The proxies: the middleware's job operations, the job events'
    // listener and the algorithm the middleware runs.
    JobOperationInterfaceAgent& jobOperationAgent() { return jobOperationAgent_; }
    MiddlewareEventInterfaceAgent& middlewareEventAgent() { return middlewareEventAgent_; }
    AlgorithmInterfaceAgent& algorithmAgent() { return algorithmAgent_; }
    // A run puts the proxies in its chain, each in front of the real part
    // (which must outlive the run). A best-first search also becomes the
    // node listeners' source of node information.
    tarn::client::JobOperationInterfaceExtension& jobOperationsFor(
        tarn::client::JobOperationInterfaceExtension& workers) override;
    framework::MiddlewareEventInterface& eventListenerFor(
        framework::MiddlewareEventInterface& middleware) override;
    framework::AlgorithmInterface& algorithmFor(framework::AlgorithmInterface& search) override;
    // Takes the proxies out of the ended run's chain (their real parts go with it).
    void releaseRun() override;

    ReplayDatabase& database() { return database_; }
    // Opens a log for replay (a non-empty path): checks its game type,
    // loads its game into an empty document and restores its settings and
    // mode. An empty path forgets the path, so the next log gets a new name.
    void setDatabasePath(const std::filesystem::path& path);

    // The play button: starts the registered run of the target mode, or
    // resumes a paused replay.
    void startReplay();
    // One replay step: the next log row is played.
    void processNextReplay();
    // The run at runRoot starts (the middleware initializes the algorithm).
    // False when it must not start: a replay whose log cannot be used.
    bool initialize(BaseNode* runRoot);
    // The run ended (after the algorithm's finalize, or the log ran out).
    void finalize();
    // Back to NONE with the database closed and the target mode LOG. After
    // a logged run the log's path is forgotten, so the next run gets a new log.
    void reset();

    // "REPLAY/UCT" and "REPLAY/MCTS" share the UCT run: an entry point
    // registered under one serves both.
    void registerEntryPoint(const std::string& modeName, EntryPoint entryPoint);

    // Raises the event to the listeners, with the live flag when it applies.
    void raise(ReplayEventRecord record) const;

    // Recording: writes one log row while logging. A failure is reported and
    // the run goes on.
    void saveLogData(std::int32_t kind, std::int32_t jobId, std::string_view arguments);
    // Replaying: the id of the logged job that the algorithm submits again,
    // or 0 after a mismatch, which ends the replay (the agent is reset).
    std::int32_t answerSubmit(std::string_view argument);

private:
    void setCurrentMode(const ReplayMode& mode);
    void readNextRow();
    void playCurrentRow();
    void loadLogInfo();
    void initializeRun(BaseNode* runRoot);
    void raiseAgentEvent(std::uint32_t code) const;

    ReplayMode currentMode_;
    ReplayMode targetMode_;
    bool runnable_ = false;
    bool runActive_ = false;
    bool liveEvents_ = true;
    ReplayEnvironment environment_;
    std::optional<ReplayEnvironment> loggedEnvironment_;
    ReplayLogRow currentRow_;
    std::int32_t lastPlayedRow_ = 0;
    std::optional<ReplayLogRow> nextRow_;
    std::map<std::string, EntryPoint> entryPoints_;
    ReplayDatabase database_;
    JobOperationInterfaceAgent jobOperationAgent_;
    MiddlewareEventInterfaceAgent middlewareEventAgent_;
    AlgorithmInterfaceAgent algorithmAgent_;
    CBaseEditorDoc* document_ = nullptr;
    NodeInformationSource nodeInformation_;
    BaseNode* lastNewNode_ = nullptr;
};

ReplayAgent& replayAgent();

} // namespace job_level
