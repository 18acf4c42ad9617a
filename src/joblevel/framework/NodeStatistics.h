#pragma once

#include <string>
#include <utility>
#include <vector>

namespace job_level::framework {

// The stored statistics of a node as the search shows them: (label, value)
// pairs in a fixed order, the label being the column name of the tables
// ("MoveCount", "WinValue", "UcbScore", ...) and the value its text. Views
// show them as they stand; replay matches values by label.
using NodeStatistics = std::vector<std::pair<std::string, std::string>>;

} // namespace job_level::framework
