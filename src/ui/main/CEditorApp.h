#pragma once

#include "document/GoEditorDoc.h"
#include "grid/EditorBrokerAgent.h"
#include "joblevel/framework/Middleware.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "ui/common/CommandTarget.h"
#include "ui/main/FrameBrokerHost.h"
#include "ui/main/QtEventLoop.h"
#include "ui/main/RecentFileList.h"

#include <QStringList>
#include <functional>
#include <memory>

class FrameDialogs;
class GoMainFrame;
class SubtreeCommands;

// The application object: the shared SGF reader and writer, the one
// document, the main window, the recent-file list, the grid client and the
// job-level middleware, which submits its jobs through the grid client and
// hears of them from it.
// Created after the settings objects and the Qt application, destroyed
// before them.
class CEditorApp : public CommandTarget {
public:
    // initializeSockets prepares the socket layer; false when it cannot be used.
    explicit CEditorApp(std::unique_ptr<FrameDialogs> dialogs,
        std::function<bool()> initializeSockets = tarn::common::initializeSocketLayer);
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
    const RecentFileList& recentFiles() const { return recentFiles_; }

    // kNew, kOpen, the recent files, kAbout, kExit, and kConnectGrid (checked
    // while connected).
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

private:
    void openWithDialog();
    void openRecentFile(int index);
    void noteDocumentPath();

    void startGridClient();

    GoSgfParser parser_;
    GoSgfSerializer serializer_;
    std::unique_ptr<FrameDialogs> dialogs_;
    std::function<bool()> initializeSockets_;
    QtEventLoop eventLoop_;
    FrameBrokerHost brokerHost_;
    EditorBrokerAgent brokerAgent_;
    job_level::framework::Middleware middleware_;
    GoEditorDoc document_;
    RecentFileList recentFiles_;
    std::unique_ptr<GoMainFrame> frame_;
    std::unique_ptr<SubtreeCommands> subtreeCommands_;
};
