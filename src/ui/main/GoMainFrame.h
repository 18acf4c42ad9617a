#pragma once

#include "document/GoEditorDoc.h"
#include "record/StatusTextSink.h"
#include "ui/board/BoardViewHost.h"
#include "ui/main/CBaseMainFrame.h"
#include "ui/main/DocumentCommandTarget.h"

#include <QTimer>
#include <memory>
#include <vector>

class BaseParser;
class BaseSerializer;
class BaseTabWindow;
class DocumentView;
class GameInfoCommands;
class GameSwitcher;
class GoBoardView;
class GoTreeView;
class PrisonerPane;
class SearchCommandTarget;
class SimulationLogCommands;
class StatusBarGo;
class TagDialog;

// The main window of the Go editor: the base frame plus the Go bars (the Go,
// MCTS and display tool bars and the Go status bar), the board view, the tab
// window, the tree view, and the content of the console and tag windows. It is
// the document's host: it shows the document's title, status texts and
// questions, runs its backup timer and passes its notifications to the views.
class GoMainFrame : public CBaseMainFrame, public DocumentHost, public StatusTextSink, public BoardViewHost {
    Q_OBJECT
public:
    // The frame becomes the document's host and the reader's status sink
    // until it is destroyed; the document, the shared reader and writer and
    // the dialogs must outlive it.
    GoMainFrame(GoEditorDoc& document, BaseParser& parser, BaseSerializer& serializer, FrameDialogs& dialogs);
    ~GoMainFrame() override;

    GoBoardView& boardView() { return *boardView_; }
    GoTreeView& treeView() { return *treeView_; }
    BaseTabWindow& tabWindow() { return *tabWindow_; }
    // The content of the tag tool window.
    TagDialog& tagDialog() { return *tagDialog_; }

    // Views that follow the document's notifications; not owned, removed
    // before they go. The board view is registered from the start.
    void addDocumentView(DocumentView* view);
    void removeDocumentView(DocumentView* view);

    // The search box text as it stands, in the record's code page.
    std::string searchText() const;

    // The grid client's job counts: pane 0, and pane 7 for the current node.
    void showJobCounts(int doing, int total);

    // DocumentHost
    void notifyViews(const UpdateHint& hint) override;
    void setStatusPane(StatusBar bar, int pane, const std::string& text) override;
    void setTitle(const std::string& title) override;
    MessageAnswer ask(const std::string& caption, const std::string& text, MessageButtons buttons,
        MessageIcon icon) override;
    void beep() override;
    void setBackupTimer(int seconds) override;
    std::optional<std::filesystem::path> chooseSaveFile(const std::string& suggestedName) override;
    std::optional<std::filesystem::path> chooseOpenFile(
        const std::string& caption, const std::filesystem::path& folder) override;
    void currentNodeChanged(BaseNode* node) override;
    void showSearchInstructions() override;

    // StatusTextSink: the reader's texts, in the code page of the record being read.
    void setGoStatusPane(int pane, const std::string& text) override;

    // BoardViewHost
    QString inputBoxText(int command) const override { return CBaseMainFrame::inputBoxText(command); }
    void clearStatusBar(StatusBar bar) override;
    FrameDialogs& dialogs() override { return frameDialogs(); }

    // kAutoSaveOptions, besides the frame's commands.
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

    bool backupTimerActive() const { return backupTimer_.isActive(); }
    int backupTimerSeconds() const { return backupTimer_.interval() / 1000; }

signals:
    // The document's title changed (it was saved under a new name, opened,
    // modified).
    void documentTitleChanged();

protected:
    void createBars() override;
    bool queryClose() override;

private:
    void changeAutoSaveInterval();

    GoEditorDoc& document_;
    BaseParser& parser_;
    DocumentCommandTarget documentTarget_;
    GoBoardView* boardView_;
    BaseTabWindow* tabWindow_;
    GoTreeView* treeView_;
    TagDialog* tagDialog_ = nullptr;
    std::unique_ptr<SearchCommandTarget> searchTarget_;
    std::unique_ptr<SimulationLogCommands> simulationLogTarget_;
    std::unique_ptr<GameInfoCommands> gameInfoTarget_;
    StatusBarGo* goStatusBar_;
    // Owned by the status bar it sits in.
    GameSwitcher* gameSwitcher_;
    std::unique_ptr<PrisonerPane> prisonerPane_;
    std::vector<DocumentView*> views_;
    QTimer backupTimer_;
};
