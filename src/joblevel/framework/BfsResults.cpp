/*
 * Stores job results in the stored tree and passes decided values upward. handleResult parses a
 * result and either adds a child position and edge, or withdraws the dispatch when the result is
 * an error or repeats an edge. markRunning keeps the running and busy flags of the positions on
 * the path in step when a job starts or answers. propagate carries decided values up through every
 * parent the table records, using examineParent to decide each one. Failed jobs are counted per
 * position in failures_, and enough failures stop further jobs to that position.
 */
#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "joblevel/framework/CommonBfsModules.h"
#include "joblevel/framework/GameHandler.h"
#include "joblevel/framework/GameParser.h"
#include "joblevel/framework/Integrator.h"
#include "joblevel/framework/Middleware.h"
#include "joblevel/framework/MoveValue.h"
#include "joblevel/framework/TreeLinks.h"

#include <algorithm>

namespace job_level::framework {

namespace {

// The value that is a win for the player of colour.
int winFor(int colour)
{
    // Colour 1 gives 2; colour 0, or any other value, gives 1.
    return colour == 1 ? 2 : 1;
}

} // namespace

MoveNode* CommonBfsModules::handleResult(std::int32_t jobId, BaseNode* node, const std::string& message)
{
    // Decremented for every message, side messages and errors included, but never below zero.
    if (runningJobs_ > 0)
        --runningJobs_;
    if (gameHandler_->isSideMessage(jobId, node, message))
        return nullptr;
    std::unique_ptr<GameParser> parser = gameHandler_->makeParser();
    int code = parser->parse(node, message);
    std::optional<std::uint64_t> childKey;
    // A stored result needs a child key. A move of the wrong colour, or one for which childKey
    // gives nothing, turns the result into an error.
    if (code == GameParser::kStore) {
        // A move of the wrong side, or one the position does not allow, is
        // no result.
        if (parser->moveColour() == colourToMove(node))
            childKey = gameHandler_->childKey(node, parser->bestMove());
        if (!childKey)
            code = GameParser::kError;
    }
    if (code == GameParser::kIgnore)
        return nullptr;
    // Any code other than store or ignore is an error: the visits counted at dispatch are
    // withdrawn and the failure is counted, which may stop the position.
    if (code != GameParser::kStore) {
        appendComment(node, "Error: Job result error \"" + message + "\"\r\n");
        undoDispatch(node);
        recordFailure(node);
        return nullptr;
    }
    const std::uint64_t parentKey = key(node);
    // The children are loaded into the cache first so that edgeExists sees every stored edge of
    // the parent.
    handler_->faultInChildren(parentKey);
    if (handler_->statements().edgeExists(parentKey, *childKey)) {
        // The engine had nothing new to offer here.
        handler_->setStopExpanding(parentKey);
        undoDispatch(node);
        decideIfExhausted(node);
        return nullptr;
    }
    MoveNode* child = gameHandler_->createChild(node, *parser);
    gameHandler_->prepareNode(child);
    nodeAdded(child);
    // A new position counts toward the run's positions. An existing one is a transposition, and
    // the game handler may move the job to the child's editor parent, which then becomes the
    // edge's from end.
    if (handler_->createPositionIfMissing(key(child))) {
        countPosition();
    } else if (gameHandler_->onTransposition(child)) {
        // The job now belongs to a copy further down a loop.
        node = positionParent(child);
    }
    const PathEdge edge {key(node), key(child), moveColour(child)};
    gameHandler_->registerNode(child);
    // The edge row is written before update, which sets the values of both positions and then
    // calls onNewEdge for this edge.
    handler_->insertEdge(edge, gameHandler_->moveValueOf(child));
    std::unique_ptr<BfsRetriever> result = integrator_->makeRetriever(*parser);
    handler_->update(edge, *result);
    gameHandler_->onResultStored(jobId);
    gameHandler_->afterUpdate(child, *parser);
    return child;
}

void CommonBfsModules::markRunning(BaseNode* node, bool running)
{
    const std::vector<PathEdge> path = pathEdges(node);
    handler_->onPathUpdate(path, running);
    // The position whose job started, or whose job answered.
    BaseNode* jobNode = running ? node : positionParent(node);
    if (!jobNode)
        return;
    const std::uint64_t jobKey = key(jobNode);
    handler_->setRunningJob(jobKey, running);
    // A position without children simply mirrors its running job in IsDoing; positions with
    // children get IsDoing from refreshIsDoing.
    if (!handler_->hasChildren(jobKey))
        handler_->setIsDoing(jobKey, running);
    // The answer led to a child that already has children, so the job's position is freed and each
    // of its parents in the table is re-evaluated.
    if (!running && handler_->hasChildren(key(node))) {
        // The result led to a position that was there already.
        handler_->setIsDoing(jobKey, false);
        for (std::uint64_t parent : handler_->statements().parentsOf(jobKey))
            handler_->refreshIsDoing(parent);
    }
    handler_->refreshIsDoing(jobKey);
    refreshBusyUpward(positionParent(jobNode));
    if (!running)
        propagate(node);
    // Runs on every start and every answer, so the cache is written back each time and thinned at
    // the checkpoint interval, keeping lineKeys_.
    handler_->checkpoint(lineKeys_);
}

void CommonBfsModules::refreshBusyUpward(BaseNode* node)
{
    // Stops at the first position whose IsDoing did not change, because each ancestor's flag
    // follows only its children's flags.
    for (BaseNode* n = node; n; n = positionParent(n)) {
        if (!handler_->refreshIsDoing(key(n)))
            return;
    }
}

void CommonBfsModules::undoDispatch(BaseNode* node)
{
    handler_->withdrawVisits(pathEdges(node));
    const std::uint64_t nodeKey = key(node);
    handler_->setRunningJob(nodeKey, false);
    if (!handler_->hasChildren(nodeKey))
        handler_->setIsDoing(nodeKey, false);
    handler_->refreshIsDoing(nodeKey);
    refreshBusyUpward(positionParent(node));
}

void CommonBfsModules::recordFailure(BaseNode* node)
{
    if (settings_.maxFailedJobs <= 0)
        return;
    const std::uint64_t nodeKey = key(node);
    // With maxFailedJobs 3, the first two failures return here; the third, and each later one,
    // stops the position.
    if (++failures_[nodeKey] < settings_.maxFailedJobs)
        return;
    appendComment(node,
        "No further jobs for this position in this run: " + formatInt(failures_[nodeKey])
            + " of its jobs failed.\r\n");
    handler_->setStopExpanding(nodeKey);
    // A position without children gets no further jobs, so it is marked busy and selection skips
    // it. A position with children may instead be decided by them.
    if (!handler_->hasChildren(nodeKey)) {
        // Nothing below it can be selected either: it is left out until the
        // next run clears the busy flags.
        handler_->setIsDoing(nodeKey, true);
        refreshBusyUpward(positionParent(node));
        return;
    }
    decideIfExhausted(node);
}

void CommonBfsModules::decideIfExhausted(BaseNode* node)
{
    BaseNode* first = nullptr;
    for (MoveNode* child : childPositions(node)) {
        if (nodes_.find(child)) {
            first = child;
            break;
        }
    }
    // Only a position that is not yet decided and has at least one tagged child is examined.
    if (!first || handler_->winValue(key(node)) != 0)
        return;
    // The first child's mover is the player to move at node, so lost is the opponent's win value.
    // For example, moveColour 0 gives winFor(1), which is 2.
    const int lost = winFor(1 - moveColour(first));
    if (examineParent(node, first, lost) && gameHandler_->acceptPropagation(node, first))
        propagate(node);
}

bool CommonBfsModules::examineParent(BaseNode* parent, BaseNode* node, int value)
{
    const std::uint64_t parentKey = key(parent);
    if (handler_->winValue(parentKey) != 0)
        return false;
    if (value == winFor(moveColour(node))) {
        // One move into a position won for its player wins the parent.
        return handler_->setWinValue(parentKey, value);
    }
    // Otherwise the parent is decided only when all its children agree. No job may be running
    // there, no further expansion job may be possible (tryDispatchAt sends one when it can), and
    // the position must have stopped expanding.
    if (handler_->hasRunningJob(parentKey) || tryDispatchAt(parent) || !handler_->stopsExpanding(parentKey))
        return false;
    handler_->faultInChildren(parentKey);
    // Any child valued other than value keeps the parent open.
    if (handler_->statements().countChildrenValuedOtherThan(parentKey, value) != 0)
        return false;
    return handler_->setWinValue(parentKey, value);
}

std::vector<BaseNode*> CommonBfsModules::editorParents(BaseNode* node)
{
    std::vector<BaseNode*> parents;
    BaseNode* own = positionParent(node);
    // Each parent the table records is matched once. The editor's own parent is used directly when
    // its key matches.
    for (std::uint64_t parentKey : handler_->statements().parentsOf(key(node))) {
        if (own && key(own) == parentKey) {
            parents.push_back(own);
            continue;
        }
        // A transposition: the parent on another line. Only lines the editor
        // shows are followed.
        std::vector<BaseNode*> known = nodes_.nodesWithKey(parentKey);
        if (known.empty())
            debugConsole() << "Job-level: the parent " << formatUnsigned(parentKey) << " of "
                           << formatUnsigned(key(node)) << " is not in the game tree\r\n";
        else
            parents.push_back(known.front());
    }
    return parents;
}

void CommonBfsModules::propagate(BaseNode* node)
{
    std::vector<BaseNode*> work {node};
    while (!work.empty()) {
        // A parent is pushed only when examineParent has just set its value, and examineParent
        // refuses a decided parent at once, so the loop ends.
        BaseNode* decided = work.back();
        work.pop_back();
        const int value = handler_->winValue(key(decided));
        // Undecided positions, and positions without an editor parent, pass nothing up.
        if (value == 0 || !positionParent(decided))
            continue;
        std::vector<BaseNode*> parents = editorParents(decided);
        gameHandler_->onDecided(decided, parents);
        for (BaseNode* parent : parents) {
            gameHandler_->beforeParentDecision(parent, decided);
            // The parent's busy flag is refreshed before the parent is examined, because the
            // decided child no longer counts as selectable.
            handler_->refreshIsDoing(key(parent));
            if (examineParent(parent, decided, value) && gameHandler_->acceptPropagation(parent, decided))
                work.push_back(parent);
        }
    }
}

} // namespace job_level::framework
