#pragma once

#include <string>
#include <string_view>
#include <vector>

// List values of the settings files. Items are separated by "|"; a value that
// holds no "|" but holds "+" is separated at "+" instead. An empty value is an
// empty list, empty items between two separators are kept, and a trailing
// separator adds no item.
std::vector<std::string> splitIniList(std::string_view text);

// Joins items with "|", adding one trailing "|" where splitIniList would
// otherwise lose or split an item (an empty last item, or a single item
// holding "+"), so that every list reads back as itself.
std::string joinIniList(const std::vector<std::string>& items);
