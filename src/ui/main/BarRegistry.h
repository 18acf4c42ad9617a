#pragma once

#include "ui/main/BarGroup.h"

#include <map>
#include <string>
#include <vector>

// The bars of a frame by group, and the numbering of the "Toolbars" menu
// that toggles them.
class BarRegistry {
public:
    static constexpr int kFirstCommand = 700;
    static constexpr int kLastCommand = 799;

    struct MenuItem {
        enum Kind { Separator, Group, Bar };
        Kind kind = Separator;
        std::string text;
        int command = 0;
    };

    // Adds the bar to the group, creating the group on first use. The bar
    // is not owned and must outlive the registry.
    void registerBar(const std::string& group, const std::string& name, Showable& bar);

    // The menu: for each group in byte order of the names, a separator, the
    // group, a separator and its bars in registration order. Groups and bars
    // get the numbers from kFirstCommand on, in that order; items past
    // kLastCommand are left out. Numbers are given anew on every call.
    std::vector<MenuItem> buildMenu();

    // The group or bar behind a menu number, or null.
    Showable* target(int command) const;
    // Null for an unknown group.
    const BarGroup* group(const std::string& name) const;

private:
    std::map<std::string, BarGroup> groups_;
    std::map<int, Showable*> commands_;
};
