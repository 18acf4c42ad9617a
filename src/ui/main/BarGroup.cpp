/*
 * Treats a group of bars as one: it counts as visible only when every member is, and an empty
 * group counts as visible.
 */
#include "ui/main/BarGroup.h"

void BarGroup::toggleVisible()
{
    // This is read before any toggling, because each toggle changes the answer.
    const bool hideAll = isVisible();
    for (const Member& member : members_)
        if (hideAll || !member.bar->isVisible())
            member.bar->toggleVisible();
}

bool BarGroup::isVisible() const
{
    for (const Member& member : members_)
        if (!member.bar->isVisible())
            return false;
    return true;
}
