#pragma once

#include <string>
#include <string_view>
#include <vector>

// The "Max Cores" choice of the search settings dialogs: the items "001" to
// "300" followed by "Unlimited", which stands for the stored value -1.
inline constexpr int kUnlimitedCores = -1;
inline constexpr int kMaxCoresItemCount = 300;

std::vector<std::string> maxCoresItems();

// The item shown for a stored value: maxCores - 1, the last item for -1, and
// -1 (nothing selected) for values outside the list.
int maxCoresItemIndex(int maxCores);

// The value stored for a chosen item: -1 for "Unlimited", else its number.
int maxCoresFromItem(std::string_view item);
