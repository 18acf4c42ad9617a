#pragma once

#include <QString>
#include <set>

// The hidden column numbers of a grid list, kept in the per-user store as
// "HiddenColumnIds" of the window's section: each number followed by a blank.
std::set<int> readHiddenColumns(const QString& section);
void writeHiddenColumns(const QString& section, const std::set<int>& columns);
