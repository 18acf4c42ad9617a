/*
 * Builds the editor's main window: a left pane beside two stacked panes, the basic status bar,
 * menus made of the command registry's shared actions, tool bars docked in rows, and four floating
 * tool windows. The constructor makes the widgets and menus, and create() must follow once to
 * place the window, build and register the bars, fill the Toolbars menu, restore the stored layout
 * and place the tool windows. Commands arrive through the registry, which asks handlesCommand and
 * commandState. Closing saves the layout, and minimising hides the tool windows the user opened
 * until the frame returns.
 */
#include "ui/main/CBaseMainFrame.h"

#include "config/IniSettings.h"
#include "document/CommandIds.h"
#include "ui/common/AppIcon.h"
#include "ui/common/CommandIds.h"
#include "ui/main/BaseStatusBar.h"
#include "ui/main/BaseToolBar.h"
#include "ui/main/CommandRegistry.h"
#include "ui/main/ToolBarDefinitions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using namespace CommandId;

// The per-user store: the bar layout is restored only after the program was
// last closed as this Go editor.
constexpr int kGameTypeGo = 2;
const QString kGameTypeKey = QStringLiteral("LastGame/GameType");
const QString kBarLayoutKey = QStringLiteral("BarState/Layout");
const QString kStatusBasicKey = QStringLiteral("BarState/StatusBasic");
const QString kStatusGoKey = QStringLiteral("BarState/StatusGo");
constexpr int kLayoutVersion = 1;

// Every call opens the same per-user store under a fixed organisation and application name.
QSettings userStore()
{
    return QSettings(QStringLiteral("Editor"), QStringLiteral("Editor"));
}

// An empty sunken frame that holds a pane's place until the real view is set.
QWidget* placeholder()
{
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return frame;
}

ToolWindow toolWindowOf(int command)
{
    switch (command) {
    case kConsoleDialog:
        return ToolWindow::Console;
    case kNodeInfoDialog:
        return ToolWindow::NodeInformation;
    case kTagDialog:
        return ToolWindow::Tag;
    // Any other command falls through to Replay, but runCommand calls this only with the four
    // dialog commands.
    default:
        return ToolWindow::Replay;
    }
}

// Only the first local file among the dragged links counts, and remote links are skipped.
QString localFileOf(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

CBaseMainFrame::CBaseMainFrame(FrameDialogs& dialogs)
    : dialogs_(dialogs)
    , commands_(new CommandRegistry(*this))
    , statusBasic_(new StatusBarBasic(this))
    , outer_(new QSplitter(Qt::Horizontal))
    , inner_(new QSplitter(Qt::Vertical))
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Editor"));
    setWindowIcon(appIcon());
    setStatusBar(statusBasic_);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The splitter panes start as placeholders. replacePane later swaps in the real widgets and
    // deletes these.
    panes_ = {placeholder(), placeholder(), placeholder()};
    outer_->addWidget(panes_[0]);
    outer_->addWidget(inner_);
    inner_->addWidget(panes_[1]);
    inner_->addWidget(panes_[2]);
    // Extra width goes to the left pane. The starting split is 600 : 300 across and 300 : 300
    // down.
    outer_->setStretchFactor(0, 1);
    outer_->setSizes({600, 300});
    inner_->setSizes({300, 300});
    layout->addWidget(outer_, 1);
    setCentralWidget(central);

    for (ToolWindow window :
        {ToolWindow::NodeInformation, ToolWindow::Console, ToolWindow::Tag, ToolWindow::Replay}) {
        const BaseToolDialog::Definition& definition = BaseToolDialog::definition(window);
        auto& dialog = toolDialogs_[static_cast<std::size_t>(window)];
        // The dialogs are built here with their stored rectangles, but they are placed only in
        // create().
        dialog
            = std::make_unique<BaseToolDialog>(definition, *settingsIni().toolWindowRect(definition.section));
        dialog->setWindowIcon(appIcon());
    }
    // Registering as a target lets the registry route the commands below to handlesCommand and
    // runCommand.
    commands_->addTarget(this);
    buildMenus();
}

CBaseMainFrame::~CBaseMainFrame()
{
    commands_->removeTarget(this);
}

void CBaseMainFrame::create()
{
    if (created_)
        return;
    created_ = true;
    // The order matters. Docking needs the bars, the Toolbars menu needs every bar registered, and
    // restoring comes after the row docking so a stored layout can override it. Refresh runs last,
    // once all actions exist.
    placeOnScreen();
    createBars();
    dockBarsInRow();
    buildToolbarsMenu();
    restoreLayout();
    viewMenu_->addMenu(toolbarsMenu_);
    createToolWindows();
    commands_->refresh();
}

// For a 1920 x 1080 screen: width min(1000, 1920) = 1000, height min(1000, 1050) = 1000, x = (1920
// - 1000) / 2 = 460, y = (1080 - 30 - 1000) / 2 = 25. About 30 pixels below the window are left
// free.
void CBaseMainFrame::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1000, 1030);
    const int width = std::min(1000, area.width());
    const int height = std::min(1000, area.height() - 30);
    resize(width, height);
    move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - 30 - height) / 2);
}

void CBaseMainFrame::createBars()
{
    for (const ToolBarDefinition& definition : baseToolBarDefinitions())
        addToolBarFromDefinition(definition);
    registerBar("Status Group", "statusBasic", *statusBasic_);
}

BaseToolBar* CBaseMainFrame::addToolBarFromDefinition(const ToolBarDefinition& definition)
{
    auto* bar = new BaseToolBar(definition, *commands_, this);
    toolBars_.push_back(bar);
    registerBar(definition.group, definition.name, *bar);
    return bar;
}

void CBaseMainFrame::registerBar(const std::string& group, const std::string& name, Showable& bar)
{
    bars_.registerBar(group, name, bar);
}

// The Go bar goes into the central layout under the splitter, because the window has only one
// status bar slot. It should be set before create() so that restoreLayout covers it.
void CBaseMainFrame::setSecondStatusBar(BaseStatusBar* bar)
{
    statusGo_ = bar;
    centralWidget()->layout()->addWidget(bar);
}

// Every bar is re-added to the top area in definition order, and a new row starts when the next
// visible bar would overflow the window width. The first visible bar is always placed, even when
// it is wider than the window. Hidden bars keep their slot but add no width and never start a row.
// In a 1000-pixel window, bars of 400, 400 and 300 give 400 + 400 on one row and 300 on the next.
void CBaseMainFrame::dockBarsInRow()
{
    const int available = width();
    int used = 0;
    bool rowEmpty = true;
    for (BaseToolBar* bar : toolBars_) {
        // Removing a bar from the window hides it, so its state is read here and put back after
        // re-adding.
        const bool hidden = bar->isHidden();
        if (toolBarArea(bar) != Qt::NoToolBarArea) {
            if (toolBarBreak(bar))
                removeToolBarBreak(bar);
            removeToolBar(bar);
        }
        const int needed = bar->sizeHint().width();
        if (!hidden && !rowEmpty && used + needed > available) {
            addToolBarBreak(Qt::TopToolBarArea);
            used = 0;
        }
        addToolBar(Qt::TopToolBarArea, bar);
        bar->setHidden(hidden);
        if (!hidden) {
            used += needed;
            rowEmpty = false;
        }
    }
}

void CBaseMainFrame::buildMenus()
{
    // Menu items are the registry's actions, so a menu entry and a tool bar button for the same
    // command share one enabled and checked state.
    auto add = [this](QMenu* menu, int id) { menu->addAction(commands_->action(id)); };
    auto addAll = [&](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids)
            add(menu, id);
    };
    QMenuBar* bar = menuBar();

    fileMenu_ = bar->addMenu(QString::fromUtf8("檔案(&F)"));
    addAll(fileMenu_, {kNew, kOpen, kSave, kSaveAs});
    fileMenu_->addSeparator();
    // The recent files are inserted before this second separator, so they sit between the two.
    exitSeparator_ = fileMenu_->addSeparator();
    add(fileMenu_, kExit);
    // This puts the placeholder recent-file entry in the menu from the start.
    setRecentFiles({});

    QMenu* edit = bar->addMenu(QString::fromUtf8("編輯(&E)"));
    add(edit, kUndo);
    edit->addSeparator();
    addAll(edit, {kCut, kCopy, kPaste});
    // Records open read only; the mode is found here as well as on the
    // File bar's pencil button.
    edit->addSeparator();
    addAll(edit, {kEditMode, kPass, kGameInfo});

    viewMenu_ = bar->addMenu(QString::fromUtf8("檢視(&V)"));
    addAll(viewMenu_->addMenu(QStringLiteral("Size")), {kSmallBoard, kMiddleBoard, kLargeBoard});
    addAll(viewMenu_->addMenu(QStringLiteral("Board Size")),
        {kBoardSize7, kBoardSize9, kBoardSize13, kBoardSize19, kBoardSize25, kBoardSize35});
    viewMenu_->addSeparator();
    QMenu* font = viewMenu_->addMenu(QStringLiteral("Font"));
    addAll(font, {kStoneNumberFont, kCoordinateFont, kDefaultFonts});
    font->addSeparator();
    addAll(font, {kCommentFont, kDefaultCommentFont});
    addAll(viewMenu_->addMenu(QStringLiteral("Color")), {kBoardColour, kDefaultColour});
    addAll(viewMenu_, {kStonePictures, kMarkLastMove});
    viewMenu_->addSeparator();
    QMenu* tools = viewMenu_->addMenu(QStringLiteral("Tool Dialog"));
    addAll(tools, {kConsoleDialog, kNodeInfoDialog, kTagDialog, kReplayDialog});
    tools->addSeparator();
    add(tools, kResetToolDialogs);

    QMenu* help = bar->addMenu(QString::fromUtf8("說明(&H)"));
    add(help, kAbout);

    const struct {
        int id;
        QList<QKeySequence> keys;
    } accelerators[] = {
        {kCopy, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {kCut, {QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {kPaste, {QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {kUndo, {QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {kNew, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {kOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {kSave, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {kEditMode, {QKeySequence(Qt::CTRL | Qt::Key_E)}},
        {kNextPane, {QKeySequence(Qt::Key_F6)}},
        {kPreviousPane, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
    };
    // setShortcuts replaces any earlier keys, and Undo answers to two.
    for (const auto& accelerator : accelerators)
        commands_->action(accelerator.id)->setShortcuts(accelerator.keys);
    // This relies on the ten mark commands having consecutive numbers from kGoToMark0 and
    // kSetMark0. Alt+digit goes to a mark and Ctrl+digit sets one.
    for (int digit = 0; digit < 10; ++digit) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
        commands_->action(kGoToMark0 + digit)->setShortcut(QKeySequence(Qt::ALT | key));
        commands_->action(kSetMark0 + digit)->setShortcut(QKeySequence(Qt::CTRL | key));
    }
}

void CBaseMainFrame::setRecentFiles(const QStringList& files)
{
    // findAction does not create actions, so only entries already made are taken out, and the list
    // can be rebuilt on every call.
    for (int id = kFirstRecentFile; id <= kLastRecentFile; ++id)
        if (QAction* action = commands_->findAction(id))
            fileMenu_->removeAction(action);
    // An empty list still shows the first recent-file action, carrying fixed text.
    if (files.isEmpty()) {
        QAction* action = commands_->action(kFirstRecentFile);
        action->setText(QString::fromUtf8("最近使用的檔案"));
        fileMenu_->insertAction(exitSeparator_, action);
    }
    // Files beyond the recent-file command range are left out. Each entry is numbered from 1 and
    // shows the path with the platform's separators.
    for (int i = 0; i < files.size() && kFirstRecentFile + i <= kLastRecentFile; ++i) {
        QAction* action = commands_->action(kFirstRecentFile + i);
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])));
        fileMenu_->insertAction(exitSeparator_, action);
    }
    commands_->scheduleRefresh();
}

// Each numbered menu item becomes the registry action for that number. runCommand's default branch
// toggles the bar or group, and commandState supplies its check mark.
void CBaseMainFrame::buildToolbarsMenu()
{
    toolbarsMenu_ = new QMenu(QStringLiteral("Toolbars"), this);
    for (const BarRegistry::MenuItem& item : bars_.buildMenu()) {
        if (item.kind == BarRegistry::MenuItem::Separator) {
            toolbarsMenu_->addSeparator();
            continue;
        }
        QAction* action = commands_->action(item.command);
        action->setText(QString::fromStdString(item.text));
        toolbarsMenu_->addAction(action);
    }
}

void CBaseMainFrame::restoreLayout()
{
    QSettings store = userStore();
    // A layout saved by another game type, or no saved layout yet, is ignored, so the bars keep
    // the row docking just done.
    if (store.value(kGameTypeKey).toInt() != kGameTypeGo)
        return;
    // Qt rejects state saved under another version number, so changing kLayoutVersion discards
    // older layouts.
    restoreState(store.value(kBarLayoutKey).toByteArray(), kLayoutVersion);
    // A missing key reads as true, so a status bar stays visible unless it was saved hidden.
    statusBasic_->setHidden(!store.value(kStatusBasicKey, true).toBool());
    if (statusGo_)
        statusGo_->setHidden(!store.value(kStatusGoKey, true).toBool());
}

void CBaseMainFrame::saveLayout()
{
    QSettings store = userStore();
    store.setValue(kBarLayoutKey, saveState(kLayoutVersion));
    store.setValue(kStatusBasicKey, !statusBasic_->isHidden());
    if (statusGo_)
        store.setValue(kStatusGoKey, !statusGo_->isHidden());
    // Written last, as the mark that restoreLayout checks.
    store.setValue(kGameTypeKey, kGameTypeGo);
}

void CBaseMainFrame::createToolWindows()
{
    for (ToolWindow window :
        {ToolWindow::NodeInformation, ToolWindow::Console, ToolWindow::Tag, ToolWindow::Replay})
        toolDialog(window).create();
}

BaseToolDialog& CBaseMainFrame::toolDialog(ToolWindow window)
{
    return *toolDialogs_[static_cast<std::size_t>(window)];
}

void CBaseMainFrame::setBoardView(QWidget* view)
{
    replacePane(0, view);
}

void CBaseMainFrame::setTabWindow(QWidget* window)
{
    replacePane(1, window);
}

void CBaseMainFrame::setTreeView(QWidget* view)
{
    replacePane(2, view);
}

// Pane 0 sits in the outer splitter and panes 1 and 2 in the inner one. The old widget is deleted
// and the new one takes its position.
void CBaseMainFrame::replacePane(int index, QWidget* widget)
{
    QWidget*& pane = panes_[static_cast<std::size_t>(index)];
    QSplitter* splitter = index == 0 ? outer_ : inner_;
    const int position = splitter->indexOf(pane);
    QWidget* old = splitter->replaceWidget(position, widget);
    delete old;
    pane = widget;
}

// The first tool bar with a box for that command wins.
QComboBox* CBaseMainFrame::inputBox(int command) const
{
    for (BaseToolBar* bar : toolBars_)
        if (QComboBox* box = bar->inputBox(command))
            return box;
    return nullptr;
}

QString CBaseMainFrame::inputBoxText(int command) const
{
    QComboBox* box = inputBox(command);
    return box ? box->currentText() : QString();
}

BaseToolBar* CBaseMainFrame::toolBar(const QString& registeredName) const
{
    for (BaseToolBar* bar : toolBars_)
        if (QString::fromUtf8(bar->definition().name) == registeredName)
            return bar;
    return nullptr;
}

BaseStatusBar* CBaseMainFrame::statusBarOf(StatusBar bar) const
{
    return bar == StatusBar::Basic ? statusBasic_ : statusGo_;
}

void CBaseMainFrame::setStatusPaneText(StatusBar bar, int pane, const QString& text)
{
    if (BaseStatusBar* target = statusBarOf(bar))
        target->setPaneText(pane, text);
}

QString CBaseMainFrame::statusPaneText(StatusBar bar, int pane) const
{
    BaseStatusBar* target = statusBarOf(bar);
    return target ? target->paneText(pane) : QString();
}

bool CBaseMainFrame::handlesCommand(int id) const
{
    switch (id) {
    case kConsoleDialog:
    case kNodeInfoDialog:
    case kTagDialog:
    case kReplayDialog:
    case kResetToolDialogs:
    case kRedockBars:
    case kNextPane:
    case kPreviousPane:
        return true;
    default:
        // Bar and group numbers count only after buildToolbarsMenu has numbered them, so before
        // create() only the fixed commands here are handled.
        return bars_.target(id) != nullptr;
    }
}

// Every handled command is enabled, and only bars and groups can show as checked (when visible).
CommandState CBaseMainFrame::commandState(int id) const
{
    if (const Showable* bar = bars_.target(id))
        return {true, bar->isVisible()};
    return {true, false};
}

void CBaseMainFrame::runCommand(int id)
{
    switch (id) {
    case kConsoleDialog:
    case kNodeInfoDialog:
    case kTagDialog:
    case kReplayDialog:
        toolDialog(toolWindowOf(id)).showWindow();
        return;
    case kResetToolDialogs:
        for (auto& dialog : toolDialogs_)
            dialog->resetPlacement();
        return;
    case kRedockBars:
        dockBarsInRow();
        return;
    case kNextPane:
        focusPane(1);
        return;
    case kPreviousPane:
        focusPane(-1);
        return;
    default:
        if (Showable* bar = bars_.target(id))
            bar->toggleVisible();
        return;
    }
}

// The pane that holds the focus widget is the current one. With none, focus goes to pane 0 in
// either direction. Adding 3 before the second modulo wraps negatives: from pane 0 with step -1,
// (-1 % 3 + 3) % 3 = 2.
void CBaseMainFrame::focusPane(int step)
{
    int current = -1;
    for (int i = 0; i < 3; ++i) {
        QWidget* pane = panes_[static_cast<std::size_t>(i)];
        QWidget* focus = focusWidget();
        if (focus && (focus == pane || pane->isAncestorOf(focus)))
            current = i;
    }
    const int next = ((current < 0 ? 0 : current + step) % 3 + 3) % 3;
    panes_[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
}

void CBaseMainFrame::closeEvent(QCloseEvent* event)
{
    // The layout is saved before queryClose, so it is stored even when the close is then
    // cancelled.
    saveLayout();
    if (!queryClose()) {
        event->ignore();
        return;
    }
    // The dialogs are hidden without clearing their marks.
    for (auto& dialog : toolDialogs_)
        dialog->hide();
    event->accept();
}

void CBaseMainFrame::changeEvent(QEvent* event)
{
    // Minimising hides the windows the user opened but keeps their marks. Activation or leaving
    // the minimised state shows them again.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        for (auto& dialog : toolDialogs_)
            if (dialog->isMarkedShown())
                dialog->hide();
    } else if ((event->type() == QEvent::ActivationChange && isActiveWindow())
        || (event->type() == QEvent::WindowStateChange && !isMinimized())) {
        for (auto& dialog : toolDialogs_)
            if (dialog->isMarkedShown() && dialog->isHidden())
                dialog->show();
    }
    QMainWindow::changeEvent(event);
}

void CBaseMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry a local file are accepted.
    if (!localFileOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CBaseMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = localFileOf(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    emit fileDropped(path);
}

void CBaseMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    if (!toolbarsMenu_)
        return;
    // The Toolbars menu opens centred horizontally on the cursor. Before create() there is no menu
    // and nothing opens.
    const QPoint at = event->globalPos() - QPoint(toolbarsMenu_->sizeHint().width() / 2, 0);
    toolbarsMenu_->exec(at);
}
