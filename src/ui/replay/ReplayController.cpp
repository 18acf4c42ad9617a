/*
 * Connects the editor's document, job-level control, dialogs and tool window to the shared replay
 * agent. The constructor points the agent's database and the replay output at the work folder's
 * "log" subfolder, hands the agent the document, makes this object its host, registers
 * startReplayRun as "REPLAY/UCT" and installs the agent as the job-level interposer; the
 * destructor undoes each of these. Replay steps are driven by a zero-interval single-shot timer
 * that schedulePump restarts while the agent wants another step, so each step runs from the event
 * loop. The kReplayRun command runs replayWithLog: ask for a log, open it, start the replay.
 */
#include "ui/replay/ReplayController.h"

#include "document/GoEditorDoc.h"
#include "joblevel/JobLevelControl.h"
#include "record/GoSgfSerializer.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"
#include "replay/ReplayNodePath.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/main/BaseToolDialog.h"
#include "ui/replay/ReplayDialog.h"

#include <QFile>
#include <QFileDialog>

namespace {

std::filesystem::path toPath(const QString& path)
{
    // Goes through QFile's local file-name encoding, the same one chooseLog reverses with
    // decodeName, so a path survives the trip between QString and std::filesystem.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<QString> askForLog(QWidget* parent, const QString& folder, bool toRecord)
{
    const QString filter = QStringLiteral("Replay logs (*.s3db);;All files (*)");
    // Recording needs a save dialog because the file may not exist yet; replaying needs an
    // existing file.
    const QString file = toRecord
        ? QFileDialog::getSaveFileName(parent, QStringLiteral("Record the next run into"), folder, filter)
        : QFileDialog::getOpenFileName(parent, QStringLiteral("Replay log"), folder, filter);
    // An empty name is what both dialogs return on cancel, and it becomes "nothing chosen".
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace

ReplayController::ReplayController(GoEditorDoc& document, job_level::JobLevelControl& jobLevel,
    FrameDialogs& dialogs, BaseToolDialog& window, const std::filesystem::path& workFolder)
    : document_(document)
    , jobLevel_(jobLevel)
    , dialogs_(dialogs)
    , window_(window)
    , logFolder_(workFolder / "log")
    , chooser_(askForLog)
{
    // The agent is reached through the global job_level::replayAgent(), so every controller works
    // on the same agent; chooser_ starts as askForLog until setLogChooser replaces it.
    job_level::ReplayAgent& replay = agent();
    replay.database().setLogFolder(logFolder_);
    job_level::replayOutput().setLogFolder(logFolder_);
    replay.setDocument(&document_);
    job_level::setReplayHost(this);
    replay.registerEntryPoint("REPLAY/UCT", [this] { startReplayRun(); });
    // Installed last, once the agent already has its folders, document, host and entry point.
    jobLevel_.setInterposer(&replay);

    // Single-shot with interval 0, the timer fires once on the next pass of the event loop;
    // pumpStep decides whether to start it again.
    pump_.setSingleShot(true);
    pump_.setInterval(0);
    connect(&pump_, &QTimer::timeout, this, [this] { pumpStep(); });

    // Built only after the agent is set up, because applySettings below may enable the agent, set
    // its target mode and open the saved log through openLog.
    dialog_ = new ReplayDialog(*this);
    window_.setContentWidget(dialog_);
    dialog_->applySettings();
}

ReplayController::~ReplayController()
{
    job_level::ReplayAgent& replay = agent();
    // A running job is interrupted before the interposer is removed; the rest undoes the
    // constructor's registrations.
    if (jobLevel_.isRunning())
        jobLevel_.interrupt();
    jobLevel_.setInterposer(nullptr);
    replay.releaseRun();
    replay.reset();
    replay.setDatabasePath({});
    replay.disable();
    replay.registerEntryPoint("REPLAY/UCT", {});
    replay.setDocument(nullptr);
    // dialog_ is cleared before the host is unset, so refreshListeners, replayStateChanged and
    // autoChangeNode see no dialog if the agent calls back during the remaining teardown.
    window_.setContentWidget(nullptr);
    dialog_ = nullptr;
    job_level::setReplayHost(nullptr);
}

job_level::ReplayAgent& ReplayController::agent() const
{
    return job_level::replayAgent();
}

std::optional<QString> ReplayController::chooseLog(QWidget* parent, bool toRecord) const
{
    // The folder goes back to a QString with decodeName, matching the encodeName used by toPath.
    return chooser_(parent, QFile::decodeName(QByteArray::fromStdString(logFolder_.string())), toRecord);
}

void ReplayController::openLog(const std::filesystem::path& path)
{
    job_level::ReplayAgent& replay = agent();
    replay.setDatabasePath(path);
    // A log without a recorded environment leaves the document as it is.
    const std::optional<job_level::ReplayEnvironment>& logged = replay.loggedEnvironment();
    if (!logged)
        return;
    // A root with no child means the document holds no moves, so the logged record is loaded in
    // its place.
    if (!document_.root()->down) {
        document_.openRecordText(logged->sgfData);
        return;
    }
    // Otherwise the current record is serialized and compared as text; only a mismatch is
    // reported, and the document is kept.
    const std::string current = writeSgf(document_.root(), GoSgfSerializer());
    if (current == logged->sgfData)
        return;
    job_level::replayLog(job_level::kLevelInfo) << "saved sgf data does not match current board.";
    job_level::replayLog(job_level::kLevelInfo) << " now: " << current;
    job_level::replayLog(job_level::kLevelInfo) << " log: " << logged->sgfData;
    job_level::replayLog(job_level::kLevelInfo)
        << "current board is not empty, ReplayAgent will not restore saved sgf data.";
}

void ReplayController::replayWithLog()
{
    std::optional<QString> file = chooseLog(&window_);
    if (!file)
        return;
    job_level::ReplayAgent& replay = agent();
    // A disabled agent is enabled first; if that fails, nothing else changes.
    if (replay.currentMode().id == job_level::ReplayMode::kDisabled && !replay.enable())
        return;
    // The target mode is set before the log is opened and the replay is started.
    replay.setTargetMode(job_level::ReplayMode::fromId(job_level::ReplayMode::kReplayMcts));
    openLog(toPath(*file));
    replay.startReplay();
}

void ReplayController::startReplayRun()
{
    job_level::ReplayAgent& replay = agent();
    BaseNode* root = document_.current();
    // The logged arguments may carry "ROOT", a path from the document root; if that path finds a
    // node, it is the run's root, otherwise the current node stays the root.
    if (const auto& logged = replay.loggedEnvironment()) {
        if (std::optional<std::string> path = job_level::argumentValue(logged->arguments, "ROOT")) {
            if (BaseNode* node = job_level::nodeAtReplayPath(document_.root(), *path))
                root = node;
        }
    }
    // The document is moved to the chosen root only when it differs from the current node.
    if (root && root != document_.current())
        document_.goToNode(root, true, false);
    // If the run does not start, the agent is marked not runnable so its play state shows that no
    // replay is going on.
    if (!jobLevel_.runReplay(root)) {
        job_level::replayLog(job_level::kLevelError) << "the replay could not start its run";
        replay.setRunnable(false);
    }
}

void ReplayController::schedulePump()
{
    // A timer that is already active is not restarted, so at most one pump step is pending.
    if (!pump_.isActive() && agent().wantsReplayStep())
        pump_.start();
}

void ReplayController::pumpStep()
{
    // Checked again at timeout because the agent's state may have changed since the step was
    // scheduled.
    if (agent().wantsReplayStep())
        agent().processNextReplay();
    schedulePump();
}

MessageAnswer ReplayController::showMessage(
    const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon icon)
{
    return dialogs_.ask(
        &window_, QString::fromStdString(caption), QString::fromStdString(text), buttons, icon);
}

void ReplayController::refreshListeners()
{
    if (dialog_)
        dialog_->refreshListeners();
}

void ReplayController::replayStateChanged()
{
    if (dialog_)
        dialog_->refreshState();
    schedulePump();
    // A replay that ended (its log ran out or stopped matching) ends its run,
    // once the agent's own call has returned.
    if (!endScheduled_ && jobLevel_.isReplayRun() && jobLevel_.isRunning()
        && !agent().currentMode().replays()) {
        // endScheduled_ keeps more than one deferred interrupt from being queued, and the
        // conditions are tested again inside the callback because another replay may have begun
        // before it runs.
        endScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            endScheduled_ = false;
            if (jobLevel_.isReplayRun() && jobLevel_.isRunning() && !agent().currentMode().replays())
                jobLevel_.interrupt();
        });
    }
}

bool ReplayController::autoChangeNode() const
{
    return dialog_ && dialog_->autoChangeNode();
}

bool ReplayController::handlesCommand(int id) const
{
    return id == CommandId::kReplayRun;
}

CommandState ReplayController::commandState(int) const
{
    // The command is enabled only while no job is running and the job-level database is ready; the
    // second field is always false.
    return {!jobLevel_.isRunning() && jobLevel_.databaseReady(), false};
}

void ReplayController::runCommand(int)
{
    replayWithLog();
}
