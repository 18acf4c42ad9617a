#pragma once

#include "document/GoEditorDoc.h"
#include "grid/EditorBrokerAgent.h"
#include "joblevel/JobLevelControl.h"
#include "joblevel/framework/Middleware.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "ui/common/CommandTarget.h"
#include "ui/main/FrameBrokerHost.h"
#include "ui/main/QtDatabaseHost.h"
#include "ui/main/QtEventLoop.h"
#include "ui/main/RecentFileList.h"

#include <QStringList>
#include <functional>
#include <memory>

class CommandTableTarget;
class DatabaseCommandTarget;
class FrameDialogs;
class GoMainFrame;
class NodeInformationDialog;
class ReplayController;
class GridLogin;
class JobCommandManagerDialog;
class JobManagerWithDialog;
class PasswordKeyring;
class SearchSettingsCommands;
class SubtreeCommands;
class WorkerManagerWithDialog;

// The application object: the shared SGF reader and writer, the one
// document with its job-level run control, the main window, the recent-file
// list, the grid client and the job-level middleware, which submits its jobs
// through the grid client and hears of them from it (a run without a grid
// connection uses workers on this computer).
// Created after the settings objects and the Qt application, destroyed
// before them.
class CEditorApp : public CommandTarget {
public:
    // initializeSockets prepares the socket layer; false when it cannot be used.
    // jobLevel: the engine the local workers run and where the job-level
    // files go.
    explicit CEditorApp(std::unique_ptr<FrameDialogs> dialogs,
        std::function<bool()> initializeSockets = tarn::common::initializeSocketLayer,
        job_level::JobLevelControl::Environment jobLevel = {});
    ~CEditorApp() override;
    CEditorApp(const CEditorApp&) = delete;
    CEditorApp& operator=(const CEditorApp&) = delete;

    // Start-up: the main window with an empty document, then the record
    // named by the first argument after the program, if any. False when
    // that record cannot be opened: the program then ends.
    bool initInstance(const QStringList& arguments);

    // Opens a record by any route (command line, drop, recent list): a
    // modified document is offered for saving first. False when the user
    // cancelled or the file could not be read.
    bool openFile(const QString& path);

    GoEditorDoc& document() { return document_; }
    EditorBrokerAgent& brokerAgent() { return brokerAgent_; }
    job_level::framework::Middleware& middleware() { return middleware_; }
    GoMainFrame& mainFrame() { return *frame_; }
    job_level::JobLevelControl& jobLevel() { return *jobLevel_; }
    const RecentFileList& recentFiles() const { return recentFiles_; }
    // The replay agent in the window and the replay tool window.
    ReplayController& replay() { return *replay_; }
    NodeInformationDialog& nodeInformation() { return *nodeInformation_; }
    // The grid client's lists with their windows.
    JobManagerWithDialog& jobManager();
    WorkerManagerWithDialog& workerManager();
    // The hand-made jobs' window; exists once the main window does.
    JobCommandManagerDialog& jobCommandManager() { return *jobCommands_; }
    // Where "Remember me" keeps the grid password (the desktop keyring
    // unless replaced).
    void setPasswordKeyring(std::unique_ptr<PasswordKeyring> keyring);

    // kNew, kOpen, the recent files, kAbout, kExit, kConnectGrid (checked
    // while connected), kLoginGrid (while connected and not logged in), and
    // the grid windows kShowWorkers, kShowJobs, kGridCommandLine (while
    // logged in).
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

private:
    void openWithDialog();
    void openRecentFile(int index);
    void noteDocumentPath();

    void startGridClient();
    void showJobs();
    void showWorkers();
    void loginWithDialog();

    GoSgfParser parser_;
    GoSgfSerializer serializer_;
    std::unique_ptr<FrameDialogs> dialogs_;
    std::function<bool()> initializeSockets_;
    QtEventLoop eventLoop_;
    FrameBrokerHost brokerHost_;
    EditorBrokerAgent brokerAgent_;
    job_level::framework::Middleware middleware_;
    GoEditorDoc document_;
    job_level::JobLevelControl::Environment jobLevelEnvironment_;
    QtDatabaseHost databaseHost_;
    std::unique_ptr<PasswordKeyring> keyring_;
    RecentFileList recentFiles_;
    std::unique_ptr<GoMainFrame> frame_;
    std::unique_ptr<SubtreeCommands> subtreeCommands_;
    // Made once the window exists, gone before it.
    std::unique_ptr<job_level::JobLevelControl> jobLevel_;
    std::unique_ptr<CommandTableTarget> jobLevelTarget_;
    // Owned by its tool window.
    NodeInformationDialog* nodeInformation_ = nullptr;
    std::unique_ptr<ReplayController> replay_;
    std::unique_ptr<JobCommandManagerDialog> jobCommands_;
    std::unique_ptr<DatabaseCommandTarget> databaseCommands_;
    std::unique_ptr<SearchSettingsCommands> searchSettings_;
};
