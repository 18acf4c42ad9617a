#pragma once

#include <string>
#include <string_view>

// The writer's promise about the reader: whatever text the reader takes in
// (completely or in part), writing the tree and reading the result gives a
// complete read of the same tree, and writing that again gives the same
// bytes. Returns "" when the promise holds for text, else what broke, with
// the texts involved.
std::string checkRoundTrip(std::string_view text);
