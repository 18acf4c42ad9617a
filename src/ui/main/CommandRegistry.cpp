/*
 * Maps command numbers to actions that are created on first request and owned by the window. Each
 * triggered action goes to the first registered target whose handlesCommand accepts the number.
 * Enabled and checked states come from the same lookup: execute and refresh re-query every action.
 * Target changes coalesce into one deferred refresh through a zero-delay timer.
 */
#include "ui/main/CommandRegistry.h"

#include "base/DebugConsole.h"
#include "ui/main/CommandTexts.h"

#include <QAction>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <exception>

// Parented to the window, so Qt deletes the registry with it.
CommandRegistry::CommandRegistry(QWidget& window)
    : QObject(&window)
    , window_(window)
{
}

QAction* CommandRegistry::action(int id)
{
    // Repeated requests return the same action, so a menu item and a tool button share one state.
    if (QAction* existing = findAction(id))
        return existing;
    const CommandText text = commandText(id);
    // Without menu text the label falls back to the tooltip.
    auto* action = new QAction(text.menu.isEmpty() ? text.toolTip : text.menu, &window_);
    if (!text.toolTip.isEmpty())
        action->setToolTip(text.toolTip);
    action->setStatusTip(text.prompt);
    action->setData(id);
    action->setEnabled(state(id).enabled);
    // Triggering goes through execute, which checks the current state again before running.
    connect(action, &QAction::triggered, this, [this, id] { execute(id); });
    window_.addAction(action);
    actions_[id] = action;
    return action;
}

QAction* CommandRegistry::findAction(int id) const
{
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CommandRegistry::addTarget(CommandTarget* target)
{
    targets_.push_back(target);
    scheduleRefresh();
}

void CommandRegistry::addTargetFirst(CommandTarget* target)
{
    targets_.insert(targets_.begin(), target);
    scheduleRefresh();
}

void CommandRegistry::removeTarget(CommandTarget* target)
{
    // Removes every occurrence; removing a target that is absent only schedules a refresh.
    targets_.erase(std::remove(targets_.begin(), targets_.end(), target), targets_.end());
    scheduleRefresh();
}

CommandTarget* CommandRegistry::targetFor(int id) const
{
    for (CommandTarget* target : targets_)
        if (target->handlesCommand(id))
            return target;
    return nullptr;
}

CommandState CommandRegistry::state(int id) const
{
    CommandTarget* target = targetFor(id);
    return target ? target->commandState(id) : CommandState {false, false};
}

bool CommandRegistry::execute(int id)
{
    CommandTarget* target = targetFor(id);
    // A refused command still refreshes, so an action left enabled by stale state is corrected.
    if (!target || !target->commandState(id).enabled) {
        refresh();
        return false;
    }
    try {
        target->runCommand(id);
    } catch (const std::exception& error) {
        debugConsole() << "command " << static_cast<std::int32_t>(id) << " failed: " << error.what()
                       << "\r\n";
    }
    refresh();
    return true;
}

void CommandRegistry::refresh()
{
    // Clearing the flag turns an already queued timer callback into a no-op after a direct
    // refresh.
    refreshPending_ = false;
    for (auto& [id, action] : actions_) {
        const CommandState s = state(id);
        action->setEnabled(s.enabled);
        // Only a checked item shows a check mark, as a menu item of the
        // platform did; a checkable tool button would also toggle itself.
        action->setCheckable(s.checked);
        action->setChecked(s.checked);
    }
}

void CommandRegistry::scheduleRefresh()
{
    // Several schedules before the event loop runs give one refresh: three addTarget calls start a
    // single timer.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_)
            refresh();
    });
}
