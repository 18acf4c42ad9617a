/*
 * Keeps the bars by group name and numbers the Toolbars menu. buildMenu hands out the command
 * numbers and records which group or bar each one toggles, and target() looks them up again.
 */
#include "ui/main/BarRegistry.h"

void BarRegistry::registerBar(const std::string& group, const std::string& name, Showable& bar)
{
    // try_emplace builds a BarGroup named after the group only when it is absent, so later bars
    // join the existing group.
    groups_.try_emplace(group, group).first->second.add(name, bar);
}

std::vector<BarRegistry::MenuItem> BarRegistry::buildMenu()
{
    std::vector<MenuItem> items;
    // Numbers from an earlier menu stop resolving, so only the newest menu's items work.
    commands_.clear();
    int next = kFirstCommand;
    auto number = [&](MenuItem::Kind kind, const std::string& text, Showable* target) {
        // Once the numbers run out the item is dropped entirely, but separators are still added.
        // With 700 for the first group, its two bars get 701 and 702 and the next group gets 703.
        if (next > kLastCommand)
            return;
        items.push_back({kind, text, next});
        commands_[next++] = target;
    };
    for (auto& [name, group] : groups_) {
        items.push_back({MenuItem::Separator, {}, 0});
        number(MenuItem::Group, name, &group);
        items.push_back({MenuItem::Separator, {}, 0});
        for (const BarGroup::Member& member : group.members())
            number(MenuItem::Bar, member.name, member.bar);
    }
    return items;
}

Showable* BarRegistry::target(int command) const
{
    auto it = commands_.find(command);
    return it == commands_.end() ? nullptr : it->second;
}

const BarGroup* BarRegistry::group(const std::string& name) const
{
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}
