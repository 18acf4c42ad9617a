/*
 * Builds the Max Cores item list and converts between stored values and list items. The item index
 * and the stored value differ by one, and -1 maps to the last item.
 */
#include "config/MaxCoresChoice.h"

#include "base/Numbers.h"
#include "config/IniNumbers.h"

namespace {

constexpr std::string_view kUnlimitedItem = "Unlimited";

} // namespace

std::vector<std::string> maxCoresItems()
{
    std::vector<std::string> items;
    for (int cores = 1; cores <= kMaxCoresItemCount; ++cores) {
        std::string item = formatInt(cores);
        // Pads each number to three digits, so 7 becomes "007" and 300 stays "300".
        items.push_back(std::string(3 - item.size(), '0') + item);
    }
    items.emplace_back(kUnlimitedItem);
    return items;
}

int maxCoresItemIndex(int maxCores)
{
    if (maxCores == kUnlimitedCores)
        return kMaxCoresItemCount;
    if (maxCores >= 1 && maxCores <= kMaxCoresItemCount)
        return maxCores - 1;
    return -1;
}

int maxCoresFromItem(std::string_view item)
{
    return item == kUnlimitedItem ? kUnlimitedCores : iniIntFromText(item);
}
