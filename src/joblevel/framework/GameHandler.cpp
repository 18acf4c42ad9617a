/*
 * Gives nodes their position-key tags and decides whether a position may be expanded further. It
 * reads the run's node tags, settings and tables through the algorithm, which attach must have
 * set.
 */
#include "joblevel/framework/GameHandler.h"

#include "base/Numbers.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "record/Node.h"

namespace job_level::framework {

bool GameHandler::prepareNode(BaseNode* node)
{
    BfsNodes& nodes = algorithm_->nodes();
    // A node that is already tagged is left alone, so its comment gets the Hashkey line only once.
    if (nodes.find(node))
        return true;
    std::optional<std::uint64_t> key = node->isRoot() ? std::optional<std::uint64_t>(0) : keyOfNode(node);
    if (!key)
        return false;
    BfsTag tag;
    tag.setUnsigned(BfsTag::kKey, *key);
    tag.setNumber(BfsTag::kSymmetry, 0);
    tag.setUnsigned(BfsTag::kBaseKey, *key);
    nodes.store(node, tag);
    node->comment += "Hashkey: " + formatUnsigned(*key) + "\r\n";
    return true;
}

bool GameHandler::canExpand(BaseNode* node)
{
    BfsHandler& handler = algorithm_->handler();
    const std::uint64_t key = algorithm_->key(node);
    std::optional<BfsStatements::Flags> flags = handler.statements().stopAndRunningFlags(key);
    // A missing flags row or any stop or running flag forbids expansion. Otherwise the children
    // are loaded before counting; with a limit of 3, two children not lost for their movers still
    // allow expansion.
    if (!flags || flags->first != 0 || flags->second != 0)
        return false;
    handler.faultInChildren(key);
    return handler.statements().countChildrenNotLostForMover(key) < expansionLimit(node);
}

int GameHandler::expansionLimit(BaseNode*) const
{
    return algorithm_->settings().delayedExpandNodes;
}

} // namespace job_level::framework
