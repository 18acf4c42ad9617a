/*
 * Tests how the bar registry turns registered bars into a toolbars menu. buildMenu numbers items
 * from 700 in group order, and target maps a number back to a bar or to a group object. A group's
 * toggle and visibility combine those of its bars. FakeBar only flips a flag, so each test reads
 * visibility straight from the bars.
 */
#include "ui/main/BarRegistry.h"

#include <gtest/gtest.h>

namespace {

struct FakeBar : Showable {
    bool shown = true;
    void toggleVisible() override { shown = !shown; }
    bool isVisible() const override { return shown; }
};

// Renders a menu as one string, a separator as "|" and any other item as "text=number ", so one
// comparison checks order, kinds and numbers together.
std::string describe(const std::vector<BarRegistry::MenuItem>& items)
{
    std::string text;
    for (const auto& item : items)
        text += item.kind == BarRegistry::MenuItem::Separator
            ? std::string("|")
            : item.text + "=" + std::to_string(item.command) + " ";
    return text;
}

} // namespace

TEST(BarRegistryTest, MenuListsGroupsInByteOrderAndNumbersFrom700)
{
    BarRegistry registry;
    FakeBar file, find, go, status;
    registry.registerBar("go", "go", go);
    registry.registerBar("File Group", "File", file);
    registry.registerBar("Status Group", "statusBasic", status);
    registry.registerBar("File Group", "Find", find);
    // "File Group", "Status Group" and "go" sort in byte order, upper case before lower; each
    // group gives a separator, its own numbered item, another separator, then its bars.
    EXPECT_EQ(describe(registry.buildMenu()),
        "|File Group=700 |File=701 Find=702 |Status Group=703 |statusBasic=704 |go=705 |go=706 ");
    EXPECT_EQ(registry.target(700), registry.group("File Group"));
    EXPECT_EQ(registry.target(702), &find);
    // 706 is the last number given out here, so 707 has no target.
    EXPECT_EQ(registry.target(707), nullptr);
}

TEST(BarRegistryTest, GroupHidesAllWhenAllShownAndOtherwiseShowsTheHidden)
{
    BarRegistry registry;
    FakeBar file, debug, find;
    registry.registerBar("File Group", "File", file);
    registry.registerBar("File Group", "Debug", debug);
    registry.registerBar("File Group", "Find", find);
    registry.buildMenu();
    // 700 is the group's own item, since the group's entry comes first in the menu.
    Showable* group = registry.target(700);

    group->toggleVisible();
    EXPECT_FALSE(file.shown || debug.shown || find.shown);
    EXPECT_FALSE(group->isVisible());
    group->toggleVisible();
    EXPECT_TRUE(group->isVisible());

    // One hidden bar makes the group read as hidden, and toggling then shows the hidden bars
    // rather than hiding the rest.
    find.shown = false;
    EXPECT_FALSE(group->isVisible());
    group->toggleVisible();
    EXPECT_TRUE(file.shown && debug.shown && find.shown);
}

TEST(BarRegistryTest, ItemsPastTheLastNumberAreLeftOut)
{
    BarRegistry registry;
    std::vector<FakeBar> bars(120);
    for (std::size_t i = 0; i < bars.size(); ++i)
        registry.registerBar("Group", "bar" + std::to_string(i), bars[i]);
    const auto items = registry.buildMenu();
    EXPECT_EQ(items.back().command, BarRegistry::kLastCommand);
    // The group takes 700 and bar i takes 701 + i, so bars[98] gets the last number and bars 99 to
    // 119 get none.
    EXPECT_EQ(registry.target(BarRegistry::kLastCommand), &bars[98]);
    EXPECT_EQ(registry.target(BarRegistry::kLastCommand + 1), nullptr);
}
