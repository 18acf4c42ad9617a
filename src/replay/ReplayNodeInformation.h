#pragma once

#include "replay/NodeListener.h"

class BaseNode;

namespace job_level {

namespace framework {
class CommonBfsModules;
}

// A node's information as node listeners read it, from the best-first
// search's statistics of the edge into the node: "Win Rate" (the stored
// win rate), "Visits#" (its move count), "Win Value" ("Black Win", "White
// Win" or "Unknown") and "Hashkey" (the position key in decimal), followed
// by every statistics column under its own name. Empty for a node the
// search does not know.
NodeInformationList nodeInformationOf(framework::CommonBfsModules& search, BaseNode* node);

} // namespace job_level
