/*
 * Walks down the stored tree in the handler's selection order to the position that gets the next
 * job. On the way it creates editor nodes for children that only the table knows, and then submits
 * jobs there. select restarts up to kMaxSelectionRestarts times when the game handler rejects a
 * child or the reached position turns out to be busy. tryDispatchAt checks whether the position
 * can be expanded before calling dispatch, which checks the running flag before dispatchAt
 * submits. markDispatched and markAnswered both go through markRunning.
 */
#include "base/Numbers.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "joblevel/framework/GameHandler.h"
#include "joblevel/framework/MoveValue.h"
#include "joblevel/framework/TreeLinks.h"

namespace job_level::framework {

BaseNode* CommonBfsModules::select()
{
    // Nothing is selected without a root, when canDispatchMore refuses, or once the root is
    // decided.
    if (!root_ || !canDispatchMore() || isRootDecided())
        return nullptr;
    for (int attempt = 0; attempt < kMaxSelectionRestarts; ++attempt) {
        BaseNode* current = root_;
        bool rejected = false;
        while (std::optional<BfsStatements::Child> stored = handler_->selectChild(key(current))) {
            MoveNode* child = childFromTable(current, *stored);
            // A child the editor cannot build ends the descent at its parent, which is then
            // checked like any reached position.
            if (!child)
                break;
            if (!gameHandler_->acceptSelected(child)) {
                rejected = true;
                break;
            }
            // A position whose young children have one visit each keeps
            // receiving expansion jobs while it can expand.
            if (stored->moveCount == 1)
                tryDispatchAt(current);
            current = child;
        }
        if (rejected)
            continue;
        const std::uint64_t reached = key(current);
        handler_->refreshIsDoing(reached);
        std::optional<BfsStatements::Flags> flags = handler_->statements().busyFlags(reached);
        // When no busy flags are stored, or both are clear, the position is free for a job.
        if (!flags || (flags->first == 0 && flags->second == 0))
            return current;
        // A busy root means nothing in the tree can take a job now.
        if (current == root_)
            return nullptr;
        // The flags above current did not know yet that nothing below it is
        // selectable now: bring them up to date and look again.
        refreshBusyUpward(positionParent(current));
    }
    return nullptr;
}

MoveNode* CommonBfsModules::childFromTable(BaseNode* parent, const BfsStatements::Child& child)
{
    if (MoveNode* known = nodes_.childWithKey(parent, child.key))
        return known;
    // The move stored with the edge is tried first, then the game handler's candidates. The first
    // move for which the game handler confirms a base key for child.key is appended.
    std::vector<KeyMove> moves;
    if (std::optional<KeyMove> stored = move_value::decode(child.moveValue))
        moves.push_back(*stored);
    for (const KeyMove& candidate : gameHandler_->candidateMoves(parent))
        moves.push_back(candidate);
    for (const KeyMove& move : moves) {
        const std::optional<std::uint64_t> baseKey
            = gameHandler_->storedChildBaseKey(parent, move, child.key);
        if (!baseKey)
            continue;
        MoveNode* made = appendMove(parent, colourToMove(parent), move.stones[0]);
        appendComment(made, "Create node from database.\r\nHashkey: " + formatUnsigned(child.key) + "\r\n");
        // A base key that differs from the table key marks a loop copy.
        if (*baseKey != child.key)
            appendComment(made, "Loop hashkey: " + formatUnsigned(child.key) + "\r\n");
        BfsTag tag;
        tag.setUnsigned(BfsTag::kKey, child.key);
        tag.setUnsigned(BfsTag::kBaseKey, *baseKey);
        tag.setNumber(BfsTag::kMoveCount, child.moveCount);
        nodes_.store(made, tag);
        nodeAdded(made);
        return made;
    }
    // No candidate produced child.key, so the error is noted on the parent and nothing is
    // returned.
    appendComment(parent,
        "Error! Cannot find correct move location from DB. ( hashkey: " + formatUnsigned(child.key)
            + ", move: (" + formatInt(child.moveValue % 1024 % 32) + ", "
            + formatInt(child.moveValue % 1024 / 32) + ") )\r\n");
    return nullptr;
}

bool CommonBfsModules::dispatch(BaseNode* node)
{
    if (handler_->hasRunningJob(key(node))) {
        appendComment(node, "ERROR: Dispatch error! Current node is running job.");
        saveSnapshot("DebugDispatchRunning.sgf");
        return false;
    }
    return dispatchAt(node);
}

bool CommonBfsModules::dispatchAt(BaseNode* node)
{
    // A jobLimit of 0 or less means no limit. With jobLimit 100, the submission after the
    // hundredth is refused.
    if (settings_.jobLimit > 0 && jobsSubmitted_ >= settings_.jobLimit)
        return false;
    const std::string argument = gameHandler_->buildJobArgument(node);
    // An empty argument means the game handler has no job for this node.
    if (argument.empty())
        return false;
    const std::int32_t jobId = submitJob(settings_.appName, settings_.appVersion, argument, node);
    // A job id of 0 counts as no submission.
    if (jobId == 0)
        return false;
    noteSubmitted(node, argument, jobId);
    return true;
}

bool CommonBfsModules::tryDispatchAt(BaseNode* node)
{
    // The checks short-circuit in order, so a job is submitted only after the move-number,
    // canExpand and canDispatchMore checks pass. Nodes before the root's move number never get
    // jobs here.
    if (moveNumber(node) < moveNumber(root_) || !gameHandler_->canExpand(node) || !canDispatchMore()
        || !dispatch(node))
        return false;
    // The running flags are set only after a successful submission.
    markDispatched(node);
    return true;
}

void CommonBfsModules::markDispatched(BaseNode* node)
{
    markRunning(node, true);
}

void CommonBfsModules::markAnswered(BaseNode* child)
{
    markRunning(child, false);
}

} // namespace job_level::framework
