/*
 * Builds the Go editor's main window on the shared frame: it creates the board, tab, tree and tag
 * views, the Go status bar and the game box, registers them as document views and command targets,
 * then makes itself the document's host and the parser's status sink. The document reaches the
 * window through the host methods (title, status panes, dialogs, the backup timer), and the window
 * fans updates out to every registered view before scheduling a command refresh. The destructor
 * undoes those connections and registrations before the members go away.
 */
#include "ui/main/GoMainFrame.h"

#include "config/IniSettings.h"
#include "config/SettingsIni.h"
#include "record/BaseParser.h"
#include "ui/board/GoBoardView.h"
#include "ui/common/CommandIds.h"
#include "ui/common/RecordTextCodec.h"
#include "ui/console/ConsoleWindow.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/main/BaseStatusBar.h"
#include "ui/main/CommandRegistry.h"
#include "ui/main/GameInfoCommands.h"
#include "ui/main/GameSwitcher.h"
#include "ui/main/PrisonerPane.h"
#include "ui/main/SearchCommandTarget.h"
#include "ui/main/SimulationLogCommands.h"
#include "ui/main/ToolBarDefinitions.h"
#include "ui/panes/BaseTabWindow.h"
#include "ui/tools/TagDialog.h"
#include "ui/tree/GoTreeView.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <algorithm>

namespace {

using namespace CommandId;

// Text of the help box opened by showSearchInstructions.
QString searchInstructions()
{
    return QStringLiteral("A search text that starts with \":\" is an expression over a node's\n"
                          "comment and SGF properties; every node where it is true matches.\n"
                          "\n"
                          "Terms\n"
                          "  \"text\"            the comment contains text (\\\" for a quote)\n"
                          "  TAG               the values of a property, upper-case letters (PB, C, BFS)\n"
                          "  TAG[i]            its value number i, counted from 0\n"
                          "  .eq(\"text\")       a value equals text\n"
                          "  .find(\"text\")     a value contains text\n"
                          "  .sub(start,len)   a part of a value (bytes)\n"
                          "  12, 0.5           numbers\n"
                          "\n"
                          "Operators\n"
                          "  + - * / %   == != > >= < <=   && || !   ( )\n"
                          "\n"
                          "Iterators (at most one, combined with && only)\n"
                          "  TAG.it(n), TAG[i].it(n)   the node whose value is n, then n + 1, ...\n"
                          "  TAG.it()                  starts from the current node's value\n"
                          "  \"NAME = %n%.\"             comments holding \"NAME = n.\" in the same way\n"
                          "\n"
                          "Examples\n"
                          "  :\"ko\"\n"
                          "  :PB.eq(\"Kuro\") && \"resign\"\n"
                          "  :BFS[2].sub(0,1).eq(\"1\") || !\"seen\"\n");
}

// Uses the local 8-bit file-name encoding, the inverse of the QFile::decodeName used for names
// going the other way.
std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

// Members are built in the order the class declares them; goStatusBar_ must already exist when
// prisonerPane_ is given it.
GoMainFrame::GoMainFrame(
    GoEditorDoc& document, BaseParser& parser, BaseSerializer& serializer, FrameDialogs& dialogs)
    : CBaseMainFrame(dialogs)
    , document_(document)
    , parser_(parser)
    , documentTarget_(document)
    , boardView_(new GoBoardView(document, *this, nullptr))
    , tabWindow_(new BaseTabWindow(document, parser, serializer, dialogs))
    , treeView_(new GoTreeView(document))
    , simulationLogTarget_(std::make_unique<SimulationLogCommands>(document, dialogs, this))
    , gameInfoTarget_(std::make_unique<GameInfoCommands>(document, *this))
    , goStatusBar_(new StatusBarGo(this))
    , gameSwitcher_(new GameSwitcher(document, this))
    , prisonerPane_(std::make_unique<PrisonerPane>(document, *goStatusBar_))
{
    setObjectName(QStringLiteral("GoMainFrame"));
    setBoardView(boardView_);
    setTabWindow(tabWindow_);
    setTreeView(treeView_);
    setSecondStatusBar(goStatusBar_);
    toolDialog(ToolWindow::Console).setContentWidget(new ConsoleWindow);
    tagDialog_ = new TagDialog(document, dialogs);
    toolDialog(ToolWindow::Tag).setContentWidget(tagDialog_);
    // The views notified by notifyViews and currentNodeChanged; more may be added through
    // addDocumentView.
    views_ = {boardView_, tabWindow_, treeView_, gameSwitcher_, tagDialog_, prisonerPane_.get()};
    // Views first, then the document; the frame and the application come after.
    commands().addTargetFirst(&documentTarget_);
    // addTarget appends these after every target already registered, so they are asked after the
    // document.
    commands().addTarget(simulationLogTarget_.get());
    commands().addTarget(gameInfoTarget_.get());
    // Each addTargetFirst puts its target in front, so the board ends up asked first, then the
    // tree, the tab window and the document.
    commands().addTargetFirst(tabWindow_);
    commands().addTargetFirst(treeView_);
    commands().addTargetFirst(boardView_);
    backupTimer_.setTimerType(Qt::CoarseTimer);
    connect(&backupTimer_, &QTimer::timeout, this, [this] { document_.backupTick(); });
    // The search box is looked up only after create.
    create();
    statusBar()->addPermanentWidget(gameSwitcher_);
    // Without a search box there is no search target, and searchText returns an empty string.
    if (QComboBox* box = inputBox(kSearchBox)) {
        searchTarget_ = std::make_unique<SearchCommandTarget>(*box, document_);
        // Added in front of the board, so search commands reach it before any view.
        commands().addTargetFirst(searchTarget_.get());
        // Return in the search box searches forward.
        connect(
            box->lineEdit(), &QLineEdit::returnPressed, this, [this] { commands().execute(kSearchForward); });
    }
    // The parser and the document are connected last, once every view exists, so their callbacks
    // find a complete window; the tree is filled after that.
    parser_.setStatusSink(this);
    document_.setHost(this);
    treeView_->initialFill();
}

GoMainFrame::~GoMainFrame()
{
    // Callbacks are cut first so none reaches the window while it is torn down; the targets are
    // then unregistered before the unique_ptr members that own some of them are destroyed after
    // this body.
    document_.setHost(nullptr);
    parser_.setStatusSink(nullptr);
    commands().removeTarget(boardView_);
    commands().removeTarget(treeView_);
    commands().removeTarget(tabWindow_);
    commands().removeTarget(searchTarget_.get());
    commands().removeTarget(&documentTarget_);
    commands().removeTarget(simulationLogTarget_.get());
    commands().removeTarget(gameInfoTarget_.get());
    views_.clear();
}

void GoMainFrame::createBars()
{
    CBaseMainFrame::createBars();
    addToolBarFromDefinition(goToolBarDefinition());
    addToolBarFromDefinition(mctsToolBarDefinition());
    registerBar("go", "statusgo", *goStatusBar_);
    addToolBarFromDefinition(showToolBarDefinition());
    setStatusPaneText(StatusBar::Basic, 1, QStringLiteral("Game: Go"));
}

bool GoMainFrame::queryClose()
{
    return document_.saveModified();
}

void GoMainFrame::addDocumentView(DocumentView* view)
{
    // A view added twice is notified twice.
    views_.push_back(view);
}

void GoMainFrame::removeDocumentView(DocumentView* view)
{
    // Removes every occurrence of the view.
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void GoMainFrame::showJobCounts(int doing, int total)
{
    setStatusPaneText(
        StatusBar::Basic, 0, QStringLiteral("Doing#: %1 Total Jobs#: %2").arg(doing).arg(total));
    const BaseNode* current = document_.current();
    // Pane 7 shows the current node's job mark count, or 0 when there is no current node.
    setStatusPaneText(
        StatusBar::Basic, 7, QStringLiteral("Current Jobs#: %1").arg(current ? current->jobMarkCount : 0));
}

void GoMainFrame::notifyViews(const UpdateHint& hint)
{
    // A view may add or remove views while it handles the hint.
    const std::vector<DocumentView*> views = views_;
    for (DocumentView* view : views)
        view->onUpdate(hint);
    // The command refresh is scheduled once, after every view has updated.
    commands().scheduleRefresh();
}

void GoMainFrame::setStatusPane(StatusBar bar, int pane, const std::string& text)
{
    setStatusPaneText(bar, pane, QString::fromStdString(text));
}

void GoMainFrame::setTitle(const std::string& title)
{
    // The title bytes are decoded with the local 8-bit file-name encoding before the suffix is
    // added.
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(title)) + QStringLiteral(" - Editor"));
    // The title changes with the modified flag and the file name, which
    // Save and Reload depend on; not every route that changes them also
    // notifies the views.
    commands().scheduleRefresh();
    emit documentTitleChanged();
}

MessageAnswer GoMainFrame::ask(
    const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon icon)
{
    return frameDialogs().ask(
        this, QString::fromStdString(caption), QString::fromStdString(text), buttons, icon);
}

void GoMainFrame::beep()
{
    frameDialogs().beep();
}

void GoMainFrame::setBackupTimer(int seconds)
{
    // The interval is in seconds and the timer takes milliseconds: 300 starts a 300000 ms timer,
    // while zero or a negative value stops it.
    if (seconds > 0)
        backupTimer_.start(seconds * 1000);
    else
        backupTimer_.stop();
}

std::optional<std::filesystem::path> GoMainFrame::chooseSaveFile(const std::string& suggestedName)
{
    auto chosen
        = frameDialogs().chooseSaveFile(this, QFile::decodeName(QByteArray::fromStdString(suggestedName)));
    // A cancelled dialog gives no path.
    if (!chosen)
        return std::nullopt;
    return toPath(*chosen);
}

std::optional<std::filesystem::path> GoMainFrame::chooseOpenFile(
    const std::string& caption, const std::filesystem::path& folder)
{
    auto chosen = frameDialogs().chooseFileIn(
        this, QString::fromStdString(caption), QFile::decodeName(QByteArray::fromStdString(folder.string())));
    if (!chosen)
        return std::nullopt;
    return toPath(*chosen);
}

void GoMainFrame::currentNodeChanged(BaseNode* node)
{
    // Copied for the same reason as in notifyViews.
    const std::vector<DocumentView*> views = views_;
    for (DocumentView* view : views)
        view->currentNodeChanged(node);
}

std::string GoMainFrame::searchText() const
{
    return searchTarget_ ? searchTarget_->text() : std::string();
}

void GoMainFrame::showSearchInstructions()
{
    frameDialogs().showText(
        this, QStringLiteral("Search LogicExpression Instructions"), searchInstructions());
}

void GoMainFrame::setGoStatusPane(int pane, const std::string& text)
{
    // Status text from the record is decoded with the parser's code page, unlike setStatusPane,
    // which reads its text as UTF-8.
    setStatusPaneText(StatusBar::Go, pane, RecordTextCodec::decode(text, parser_.codePage()));
}

void GoMainFrame::clearStatusBar(StatusBar bar)
{
    // statusBarOf may give null, and then nothing is cleared.
    if (BaseStatusBar* target = statusBarOf(bar))
        target->clearPanes();
}

// kAutoSaveOptions is handled here and always has the same state; every other id goes to the base
// frame.
bool GoMainFrame::handlesCommand(int id) const
{
    return id == kAutoSaveOptions || CBaseMainFrame::handlesCommand(id);
}

CommandState GoMainFrame::commandState(int id) const
{
    return id == kAutoSaveOptions ? CommandState {true, false} : CBaseMainFrame::commandState(id);
}

void GoMainFrame::runCommand(int id)
{
    if (id == kAutoSaveOptions)
        changeAutoSaveInterval();
    else
        CBaseMainFrame::runCommand(id);
}

void GoMainFrame::changeAutoSaveInterval()
{
    SettingsIni& settings = settingsIni();
    // Offers the stored interval; a cancelled dialog leaves both the settings and the document
    // untouched.
    auto seconds = frameDialogs().chooseAutoSaveInterval(this, settings.autoSaveTime.integer());
    if (!seconds)
        return;
    // The new value goes to the ini settings first, then to the document's backup interval.
    settings.autoSaveTime.setReal(*seconds);
    document_.setBackupInterval(*seconds);
}
