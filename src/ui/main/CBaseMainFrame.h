#pragma once

#include "document/DocumentHost.h"
#include "ui/common/CommandTarget.h"
#include "ui/main/BarRegistry.h"
#include "ui/main/BaseToolDialog.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class BaseStatusBar;
class BaseToolBar;
class CommandRegistry;
class FrameDialogs;
class QComboBox;
class QMenu;
class QSplitter;
class StatusBarBasic;
struct ToolBarDefinition;

// The main window: board view on the left, tab window over tree view on the
// right, the tool bars in their groups with the "Toolbars" menu that toggles
// them, the status bars, the main menu, and the four tool windows that float
// beside it. Every command goes through one registry keyed by the program's
// command numbers; the frame handles the tool-window, bar and pane commands
// itself.
//
// Two-step construction: a derived frame calls create() at the end of its
// constructor, so that createBars() runs in its final form.
class CBaseMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    // dialogs must outlive the frame.
    explicit CBaseMainFrame(FrameDialogs& dialogs);
    ~CBaseMainFrame() override;

    CommandRegistry& commands() { return *commands_; }
    BarRegistry& bars() { return bars_; }
    FrameDialogs& frameDialogs() const { return dialogs_; }

    // The panes. The right-hand ones start as empty placeholders; the parts
    // that fill them hand over their widget (the frame takes ownership and
    // deletes the placeholder).
    void setBoardView(QWidget* view);
    void setTabWindow(QWidget* window);
    void setTreeView(QWidget* view);
    QWidget* boardPane() const { return panes_[0]; }
    QWidget* tabPane() const { return panes_[1]; }
    QWidget* treePane() const { return panes_[2]; }

    BaseToolDialog& toolDialog(ToolWindow window);
    // The drop-down box of a tool bar by its command number, or null.
    QComboBox* inputBox(int command) const;
    QString inputBoxText(int command) const;
    // Null for a name no bar has.
    BaseToolBar* toolBar(const QString& registeredName) const;
    BaseStatusBar* statusBarOf(StatusBar bar) const;
    void setStatusPaneText(StatusBar bar, int pane, const QString& text);
    QString statusPaneText(StatusBar bar, int pane) const;

    // The recent-file items of the "檔案" menu (commands kFirstRecentFile on).
    void setRecentFiles(const QStringList& files);

    // Docks every created tool bar at the top, one after the other,
    // starting a new row where the window is too narrow (kRedockBars).
    void dockBarsInRow();

    // The tool windows and their reset, kRedockBars and the bar commands
    // (BarRegistry), the pane switches kNextPane and kPreviousPane.
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

signals:
    // A file was dropped on the window.
    void fileDropped(const QString& path);

protected:
    // Creates the bars of the frame and registers them in their groups.
    virtual void createBars();
    // Asked before the window closes: false keeps it open.
    virtual bool queryClose() { return true; }

    // The construction steps after the window exists: bars, docking, the
    // "Toolbars" menu, the saved layout, the tool windows.
    void create();
    BaseToolBar* addToolBarFromDefinition(const ToolBarDefinition& definition);
    void registerBar(const std::string& group, const std::string& name, Showable& bar);
    // The Go frame's second status bar, placed above the basic one.
    void setSecondStatusBar(BaseStatusBar* bar);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeOnScreen();
    void buildMenus();
    void buildToolbarsMenu();
    void restoreLayout();
    void saveLayout();
    void createToolWindows();
    void replacePane(int index, QWidget* widget);
    void focusPane(int step);

    FrameDialogs& dialogs_;
    CommandRegistry* commands_;
    BarRegistry bars_;
    std::vector<BaseToolBar*> toolBars_;
    StatusBarBasic* statusBasic_;
    BaseStatusBar* statusGo_ = nullptr;
    QSplitter* outer_;
    QSplitter* inner_;
    std::array<QWidget*, 3> panes_ {};
    std::array<std::unique_ptr<BaseToolDialog>, 4> toolDialogs_;
    QMenu* fileMenu_ = nullptr;
    QAction* exitSeparator_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* toolbarsMenu_ = nullptr;
    bool created_ = false;
};
