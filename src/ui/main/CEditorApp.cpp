/*
 * Builds and tears down the editor application. The constructor wires the grid client to its host
 * and its job and worker managers, and the document to the SGF reader and writer. initInstance
 * then creates the main window and registers this object, the subtree commands, job-level control,
 * replay, database and search-settings targets with the window's command registry. It also routes
 * grid events between the broker agent and the middleware. Opened paths go through toPath.
 * Recent-file bookkeeping follows the window's title-change signal. The destructor unregisters the
 * targets and clears the grid callbacks before the objects they point at go away.
 */
#include "ui/main/CEditorApp.h"

#include "config/IniSettings.h"
#include "config/SettingsIni.h"
#include "grid/GridLog.h"
#include "ui/board/GoBoardView.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/grid/GridLogin.h"
#include "ui/grid/JobCommandManagerDialog.h"
#include "ui/grid/JobInformationDialog.h"
#include "ui/grid/JobManagerWithDialog.h"
#include "ui/grid/LoginDialog.h"
#include "ui/grid/QtKeychainPasswordKeyring.h"
#include "ui/grid/WorkerInformationDialog.h"
#include "ui/grid/WorkerManagerWithDialog.h"
#include "ui/main/CommandRegistry.h"
#include "ui/main/CommandTableTarget.h"
#include "ui/main/DatabaseCommandTarget.h"
#include "ui/main/GoMainFrame.h"
#include "ui/main/SearchSettingsCommands.h"
#include "ui/main/SubtreeCommands.h"
#include "ui/replay/ReplayController.h"
#include "ui/tools/NodeInformationDialog.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace CommandId;

// QFile::encodeName uses the local 8-bit file-name encoding, and noteDocumentPath reverses it with
// decodeName, so a path survives the round trip unchanged.
std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

// The references taken here depend on member order: dialogs_ and eventLoop_ are declared before
// brokerHost_ and brokerAgent_, and parser_ and serializer_ before document_, so each is
// constructed before it is passed on.
CEditorApp::CEditorApp(std::unique_ptr<FrameDialogs> dialogs, std::function<bool()> initializeSockets,
    job_level::JobLevelControl::Environment jobLevel)
    : dialogs_(std::move(dialogs))
    , initializeSockets_(std::move(initializeSockets))
    , brokerHost_(*dialogs_)
    , brokerAgent_(eventLoop_, brokerHost_, std::make_unique<JobManagerWithDialog>(),
          std::make_unique<WorkerManagerWithDialog>())
    , document_(parser_, serializer_)
    , jobLevelEnvironment_(std::move(jobLevel))
    , databaseHost_(*dialogs_)
    , keyring_(std::make_unique<QtKeychainPasswordKeyring>())
{
    // Done in the body because brokerAgent_ must be fully constructed before the worker manager
    // can point back at it.
    workerManager().setOperations(&brokerAgent_);
}

JobManagerWithDialog& CEditorApp::jobManager()
{
    // The cast holds because the constructor gave brokerAgent_ a JobManagerWithDialog; the same
    // applies to the worker manager below.
    return static_cast<JobManagerWithDialog&>(brokerAgent_.jobManager());
}

WorkerManagerWithDialog& CEditorApp::workerManager()
{
    return static_cast<WorkerManagerWithDialog&>(brokerAgent_.workerManager());
}

void CEditorApp::setPasswordKeyring(std::unique_ptr<PasswordKeyring> keyring)
{
    keyring_ = std::move(keyring);
}

// The registry does not own its targets, so each target is removed before its object is destroyed.
// nodeInformation_ is only detached as a document view and is not deleted here.
CEditorApp::~CEditorApp()
{
    // A running run is stopped while the window can still show it.
    if (frame_) {
        frame_->commands().removeTarget(replay_.get());
        frame_->removeDocumentView(nodeInformation_);
        frame_->commands().removeTarget(searchSettings_.get());
        frame_->commands().removeTarget(databaseCommands_.get());
        frame_->commands().removeTarget(jobLevelTarget_.get());
    }
    // replay_, databaseCommands_ and jobLevelTarget_ all hold on to jobLevel_ or its command
    // table, so they go before jobLevel_ itself.
    replay_.reset();
    searchSettings_.reset();
    databaseCommands_.reset();
    jobLevelTarget_.reset();
    jobLevel_.reset();
    // The message sink and the state listener call into jobCommands_, so they are cleared before
    // jobCommands_ is reset.
    brokerHost_.setFrame(nullptr);
    brokerHost_.setJobMessageSink({});
    jobManager().clearStateListeners();
    jobManager().setJobActivated({});
    jobCommands_.reset();
    // The listener may be middleware_ or one routed in by job-level control; it is cleared before
    // those members are destroyed.
    brokerAgent_.setEventListener(nullptr);
    if (frame_) {
        frame_->commands().removeTarget(subtreeCommands_.get());
        frame_->commands().removeTarget(this);
    }
}

void CEditorApp::startGridClient()
{
    // A socket failure is reported, but start-up continues with the socket layer marked not ready.
    if (!initializeSockets_()) {
        // The program goes on; connecting to the broker will fail.
        dialogs_->ask(nullptr, QStringLiteral("Editor"), QStringLiteral("Failed to Initialize Sockets"),
            MessageButtons::Ok, MessageIcon::Error);
        brokerAgent_.setSocketLayerReady(false);
    }
    // The grid log starts in the current working directory whether or not sockets came up.
    tarn::common::gridLog().start(std::filesystem::current_path());
}

bool CEditorApp::initInstance(const QStringList& arguments)
{
    startGridClient();
    frame_ = std::make_unique<GoMainFrame>(document_, parser_, serializer_, *dialogs_);
    brokerHost_.setFrame(frame_.get());
    // Jobs flow out through brokerAgent_, and its events flow back to middleware_ by default.
    middleware_.setJobOperationInterface(&brokerAgent_);
    brokerAgent_.setEventListener(&middleware_);
    // Added before the other application targets, so for a number that both this object and a
    // later one handle, this object wins.
    frame_->commands().addTarget(this);
    subtreeCommands_ = std::make_unique<SubtreeCommands>(
        document_, *dialogs_, frame_.get(), frame_->inputBox(kSplitLimitBox),
        [this](const QString& path) { return openFile(path); }, &SubtreeCommands::launchProgram);
    frame_->commands().addTarget(subtreeCommands_.get());
    databaseHost_.setParent(frame_.get());
    // Logged in to a broker, runs go to the grid; otherwise to local workers.
    jobLevelEnvironment_.gridReady = [this] { return brokerAgent_.loggedIn(); };
    // A null listener restores middleware_ as the receiver of broker events.
    jobLevelEnvironment_.routeGridEvents = [this](job_level::framework::MiddlewareEventInterface* listener) {
        brokerAgent_.setEventListener(listener ? listener : &middleware_);
    };
    // The two environment callbacks are set above so they are in place when job-level control is
    // built from the environment.
    jobLevel_ = std::make_unique<job_level::JobLevelControl>(
        document_, middleware_, eventLoop_, databaseHost_, jobLevelEnvironment_);
    jobLevelTarget_ = std::make_unique<CommandTableTarget>(jobLevel_->commands());
    frame_->commands().addTarget(jobLevelTarget_.get());
    // Raw new: the tool window takes the widget over in setContentWidget.
    nodeInformation_ = new NodeInformationDialog(
        document_, [this](BaseNode* node) { return jobLevel_->describeNode(node); });
    frame_->toolDialog(ToolWindow::NodeInformation).setContentWidget(nodeInformation_);
    frame_->addDocumentView(nodeInformation_);
    replay_ = std::make_unique<ReplayController>(document_, *jobLevel_, *dialogs_,
        frame_->toolDialog(ToolWindow::Replay), jobLevelEnvironment_.workFolder);
    frame_->commands().addTarget(replay_.get());
    // Double-clicking a job in the job window makes its search node current.
    jobManager().setJobActivated([this](std::int32_t jobId) {
        // Ids the middleware cannot map to a node are ignored.
        if (BaseNode* node = middleware_.jobNode(jobId))
            document_.goToNode(node, true, true);
    });
    jobCommands_ = std::make_unique<JobCommandManagerDialog>(brokerAgent_, *dialogs_);
    jobManager().addStateListener(
        [this](std::int32_t jobId, std::int32_t state) { jobCommands_->jobStateChanged(jobId, state); });
    brokerHost_.setJobMessageSink(
        [this](std::int32_t jobId, const std::string& message) { jobCommands_->jobMessage(jobId, message); });
    databaseCommands_
        = std::make_unique<DatabaseCommandTarget>(*jobLevel_, databaseHost_, *dialogs_, frame_.get());
    frame_->commands().addTarget(databaseCommands_.get());
    searchSettings_ = std::make_unique<SearchSettingsCommands>(frame_.get());
    frame_->commands().addTarget(searchSettings_.get());
    // Fills the recent-file menu once at start; later changes come through noteDocumentPath and
    // openRecentFile.
    frame_->setRecentFiles(recentFiles_.files());
    // Each title change records the document's path in the recent list.
    QObject::connect(
        frame_.get(), &GoMainFrame::documentTitleChanged, frame_.get(), [this] { noteDocumentPath(); });
    QObject::connect(frame_.get(), &CBaseMainFrame::fileDropped, frame_.get(),
        [this](const QString& path) { openFile(path); });
    document_.setBackupInterval(settingsIni().autoSaveTime.integer());

    // The empty document exists first; if the record named on the command line cannot be opened,
    // start-up returns false before the window is shown.
    document_.newDocument();
    if (arguments.size() > 1 && !openFile(arguments.at(1)))
        return false;

    // Drops are accepted only once start-up has succeeded.
    frame_->setAcceptDrops(true);
    frame_->show();
    frame_->boardView().setFocus();
    return true;
}

bool CEditorApp::openFile(const QString& path)
{
    // A relative path is resolved against the current directory first, e.g. "game.sgf" becomes the
    // full path under it.
    return document_.openDocument(toPath(QFileInfo(path).absoluteFilePath()));
}

void CEditorApp::noteDocumentPath()
{
    const std::filesystem::path& path = document_.filePath();
    // An untitled document has no path and leaves the list alone.
    if (path.empty())
        return;
    const QString file = QFile::decodeName(QByteArray::fromStdString(path.string()));
    // Repeated title changes for the file already at the head of the list change nothing and do
    // not rebuild the menu.
    if (!recentFiles_.files().isEmpty() && recentFiles_.files().first() == file)
        return;
    recentFiles_.add(file);
    frame_->setRecentFiles(recentFiles_.files());
}

void CEditorApp::openWithDialog()
{
    // The save question comes before the file dialog. Whoever declines to
    // save there is not asked again when the chosen file is opened; whoever
    // then cancels the dialog keeps the document as it was, still modified.
    bool discardChanges = false;
    if (document_.isModified()) {
        if (!document_.saveModified())
            return;
        // Still modified after saveModified means the user chose not to save; if they saved, the
        // flag is clear and nothing needs resetting.
        discardChanges = document_.isModified();
    }
    auto path = dialogs_->chooseOpenFile(frame_.get());
    if (!path)
        return;
    if (discardChanges)
        document_.setModified(false);
    openFile(*path);
}

void CEditorApp::openRecentFile(int index)
{
    // The index comes from a command-number offset, so numbers past the current list are dropped
    // here.
    if (index < 0 || index >= recentFiles_.files().size())
        return;
    const QString path = recentFiles_.files().at(index);
    // The entry is kept when the open worked or the file is still readable. Only a file that can
    // no longer be read is removed, e.g. one that was deleted since it was listed.
    if (openFile(path) || QFileInfo(path).isReadable())
        return;
    // A file that is gone leaves the list.
    recentFiles_.remove(path);
    frame_->setRecentFiles(recentFiles_.files());
}

bool CEditorApp::handlesCommand(int id) const
{
    return id == kNew || id == kOpen || id == kAbout || id == kExit || id == kConnectGrid || id == kLoginGrid
        || id == kShowWorkers || id == kShowJobs || id == kGridCommandLine
        || (id >= kFirstRecentFile && id <= kLastRecentFile);
}

CommandState CEditorApp::commandState(int id) const
{
    // A recent item is enabled only while its slot is filled: with three files, kFirstRecentFile +
    // 3 is disabled.
    if (id >= kFirstRecentFile && id <= kLastRecentFile)
        return {id - kFirstRecentFile < recentFiles_.files().size(), false};
    if (id == kConnectGrid)
        return {true, brokerAgent_.connectChecked()};
    if (id == kLoginGrid)
        return {brokerAgent_.loginEnabled(), false};
    if (id == kShowWorkers || id == kShowJobs || id == kGridCommandLine)
        return {brokerAgent_.gridWindowsEnabled(), false};
    // kNew, kOpen, kAbout and kExit are always enabled and never checked.
    return {true, false};
}

void CEditorApp::runCommand(int id)
{
    switch (id) {
    case kNew:
        document_.newDocument();
        break;
    case kOpen:
        openWithDialog();
        break;
    case kAbout:
        dialogs_->showAbout(frame_.get());
        break;
    case kExit:
        // Closing goes through the window's close handling, which can still keep it open.
        frame_->close();
        break;
    case kConnectGrid:
        brokerAgent_.connectCommand();
        break;
    case kLoginGrid:
        loginWithDialog();
        break;
    case kShowWorkers:
        showWorkers();
        break;
    case kShowJobs:
        showJobs();
        break;
    case kGridCommandLine:
        jobCommands_->show();
        jobCommands_->raise();
        break;
    // Only recent-file numbers reach the default case, since handlesCommand accepts nothing else.
    default:
        openRecentFile(id - kFirstRecentFile);
        break;
    }
}

void CEditorApp::loginWithDialog()
{
    // The login helper and its dialog live only for the modal exec.
    GridLogin login(brokerAgent_, *keyring_);
    LoginDialog dialog(login, *dialogs_, frame_.get());
    dialog.exec();
}

void CEditorApp::showJobs()
{
    // The window belongs to the job manager; raise brings an already open one to the front.
    JobInformationDialog& window = jobManager().dialog();
    window.show();
    window.raise();
}

void CEditorApp::showWorkers()
{
    WorkerInformationDialog& window = workerManager().dialog();
    window.show();
    window.raise();
}
