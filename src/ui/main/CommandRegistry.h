#pragma once

#include "ui/common/CommandTarget.h"

#include <QObject>
#include <map>
#include <vector>

class QAction;
class QWidget;

// One action per command number, shared by the menus, tool bars and
// accelerators. A command goes to the first target that handles it; a
// command nobody handles stays disabled. After every command the enabled and
// checked states of all actions are refreshed, and after every document
// notification a refresh is scheduled for the next pass of the event loop.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // The actions belong to window, so their shortcuts work wherever the
    // focus is inside it.
    explicit CommandRegistry(QWidget& window);

    // The action of a command, created with its texts on first use.
    QAction* action(int id);
    // Null when the command has no action yet.
    QAction* findAction(int id) const;

    // Targets are asked in the order added; earlier ones win. Targets are
    // not owned and must be removed before they are destroyed.
    void addTarget(CommandTarget* target);
    // Puts the target in front of all others (views come before the document).
    void addTargetFirst(CommandTarget* target);
    void removeTarget(CommandTarget* target);

    // Disabled when no target handles the command.
    CommandState state(int id) const;
    // Runs the command when it is enabled, then refreshes; returns whether it ran.
    bool execute(int id);

    void refresh();
    void scheduleRefresh();

private:
    CommandTarget* targetFor(int id) const;

    QWidget& window_;
    std::map<int, QAction*> actions_;
    std::vector<CommandTarget*> targets_;
    bool refreshPending_ = false;
};
