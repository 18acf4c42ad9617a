/*
 * Keeps each command number's run and state callbacks in one map; execute asks state first, so a
 * registered command runs only while its state reports it enabled.
 */
#include "document/DocumentCommands.h"

void DocumentCommands::add(int id, Run run, State state)
{
    commands_[id] = Entry {std::move(run), std::move(state)};
}

void DocumentCommands::add(int id, Run run, std::function<bool()> enabled)
{
    add(id, std::move(run), [enabled = std::move(enabled)] { return CommandState {enabled(), false}; });
}

CommandState DocumentCommands::state(int id) const
{
    auto it = commands_.find(id);
    if (it == commands_.end())
        return CommandState {false, false};
    // An entry registered with an empty state callback counts as enabled and unchecked, the
    // CommandState defaults.
    return it->second.state ? it->second.state() : CommandState {};
}

bool DocumentCommands::execute(int id) const
{
    auto it = commands_.find(id);
    if (it == commands_.end() || !state(id).enabled)
        return false;
    it->second.run();
    return true;
}
