#pragma once

#include "replay/ReplayHost.h"
#include "ui/common/CommandTarget.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>

class BaseToolDialog;
class FrameDialogs;
class GoEditorDoc;
class QWidget;
class ReplayDialog;

namespace job_level {
class JobLevelControl;
class ReplayAgent;
} // namespace job_level

// The replay agent in the editor: it stands between the parts of every
// run of the window (so runs are recorded while its target mode is LOG),
// starts replays of the UCT run from the document, advances a replay one
// log row per idle pass of the event loop while the agent may go on, ends
// the replayed run when the replay ends, answers the agent's messages
// with the window's dialogs, and fills the replay tool window. It also
// carries out "Replay MCTS with log".
//
// Everything given must outlive the controller; the agent is put back
// (disabled, without host, document or entry point) when it goes.
class ReplayController : public QObject, public job_level::ReplayHost, public CommandTarget {
    Q_OBJECT
public:
    // Asks for a log file, starting in the folder given: one to play, or a
    // new one to record into; nothing when cancelled.
    using LogChooser
        = std::function<std::optional<QString>(QWidget* parent, const QString& folder, bool toRecord)>;

    ReplayController(GoEditorDoc& document, job_level::JobLevelControl& jobLevel, FrameDialogs& dialogs,
        BaseToolDialog& window, const std::filesystem::path& workFolder);
    ~ReplayController() override;
    ReplayController(const ReplayController&) = delete;
    ReplayController& operator=(const ReplayController&) = delete;

    job_level::ReplayAgent& agent() const;
    ReplayDialog& dialog() const { return *dialog_; }
    void setLogChooser(LogChooser chooser) { chooser_ = std::move(chooser); }
    std::optional<QString> chooseLog(QWidget* parent, bool toRecord = false) const;

    // Opens a log for replay (setDatabasePath). Its record replaces an
    // empty document; a document that holds another record is kept, and
    // the replay output says so.
    void openLog(const std::filesystem::path& path);
    // "Replay MCTS with log": asks for a log, opens it for "REPLAY/MCTS"
    // and starts the replay.
    void replayWithLog();

    // ReplayHost
    MessageAnswer showMessage(const std::string& caption, const std::string& text, MessageButtons buttons,
        MessageIcon icon) override;
    void refreshListeners() override;
    void replayStateChanged() override;
    bool autoChangeNode() const override;

    // kReplayRun
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

private:
    // The entry point of "REPLAY/UCT": the logged run's root in the
    // document (where the log says, else the current move) is replayed.
    void startReplayRun();
    void schedulePump();
    void pumpStep();

    GoEditorDoc& document_;
    job_level::JobLevelControl& jobLevel_;
    FrameDialogs& dialogs_;
    BaseToolDialog& window_;
    std::filesystem::path logFolder_;
    LogChooser chooser_;
    ReplayDialog* dialog_ = nullptr;
    QTimer pump_;
    bool endScheduled_ = false;
};
