#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills the "%s", "%d" and "%lf" marks of a statement text, in order, with values
// that the caller has already formatted (numbers, key literals, checked
// names, quoted texts). Marks beyond the values are left as they stand;
// nothing in a value is taken for a mark.
std::string fillStatement(std::string_view pattern, std::initializer_list<std::string_view> values);
