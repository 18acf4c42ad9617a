#pragma once

#include <string>
#include <string_view>

class BaseNode;
class BranchNode;

namespace job_level {

// Where a run's root stands in its record, as a log keeps it: for every
// step down from the record's root the ordinal of the child taken (0 for
// the first variation), joined with "."; empty for the record's root
// itself. It has no blanks, so it fits a token of a log's Arguments.
std::string replayNodePath(const BaseNode* node);

// The node at such a path below root; null when the path names none.
BaseNode* nodeAtReplayPath(BranchNode* root, std::string_view path);

} // namespace job_level
