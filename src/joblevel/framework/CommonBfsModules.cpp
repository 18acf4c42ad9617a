/*
 * Runs one best-first job-level search against the stored tables and the editor's game tree.
 * initialize, or bindHandlers alone, must come first, because most methods dereference the handler
 * and game handler it takes from the integrator. After that, each event runs inside one
 * TransactionScope on eventTables: a dispatch in dispatchOne, a result in onMessage, a dropped job
 * in onJobDropped, and cancelAll. runningJobs_ and jobsSubmitted_ drive canDispatchMore and the
 * job limit of isFinished, and finalize writes the run's duration, measured from initialize, onto
 * the root's comment.
 */
#include "joblevel/framework/CommonBfsModules.h"

#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "db/DatabaseAdaptor.h"
#include "grid/JobOperationInterfaceExtension.h"
#include "joblevel/framework/GameHandler.h"
#include "joblevel/framework/Integrator.h"
#include "joblevel/framework/Middleware.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/GameTree.h"
#include "record/TagTable.h"

#include <fstream>

namespace job_level::framework {

// Splits the elapsed milliseconds into fields, each the remainder below the next larger unit:
// 90061001 ms gives 1 days, 1 hrs, 1 mins, 1.001 seconds.
std::string runningTimeText(std::chrono::nanoseconds elapsed)
{
    using namespace std::chrono;
    const auto total = duration_cast<milliseconds>(elapsed).count();
    const auto days = total / 86400000;
    const auto hours = total % 86400000 / 3600000;
    const auto minutes = total % 3600000 / 60000;
    const auto seconds = total % 60000 / 1000;
    std::string millis = formatInt(total % 1000);
    // Pads the milliseconds to three digits, so 7 ms prints as .007 rather than .7.
    millis.insert(0, 3 - millis.size(), '0');
    return "Total running time is: " + formatInt(days) + " days, " + formatInt(hours) + " hrs, "
        + formatInt(minutes) + " mins, " + formatInt(seconds) + "." + millis + " seconds.\r\n";
}

CommonBfsModules::CommonBfsModules(BfsSettings settings)
    : settings_(std::move(settings))
{
}

// The statements of one event of the run form one transaction of the
// tables: a server then flushes its log once per event instead of once per
// statement.
DatabaseAdaptor* CommonBfsModules::eventTables() const
{
    // Null until bindHandlers has set handler_.
    return handler_ ? &handler_->adaptor() : nullptr;
}

void CommonBfsModules::appendComment(BaseNode* node, const std::string& text)
{
    node->comment += text;
}

void CommonBfsModules::countPosition()
{
    if (middleware_)
        middleware_->countNode();
}

void CommonBfsModules::noteSubmitted(BaseNode* node, const std::string& argument, std::int32_t jobId)
{
    gameHandler_->onJobSubmitted(node, argument, jobId);
    // runningJobs_ is lowered by onJobDropped and zeroed by cancelAll, while jobsSubmitted_ is
    // what the job limit of isFinished is checked against.
    ++runningJobs_;
    ++jobsSubmitted_;
}

void CommonBfsModules::nodeAdded(MoveNode* node)
{
    if (nodeAdded_)
        nodeAdded_(node);
}

bool CommonBfsModules::initialize(BaseNode* root)
{
    // The checks run in order: without an integrator no handler can be bound, and the root must be
    // a move node that is also a position. A failure here leaves every member of the run
    // untouched.
    if (!integrator_) {
        debugConsole() << "ERROR: Integrator is not set\r\n";
        return false;
    }
    if (!root || !root->isMove()) {
        debugConsole() << "ERROR: The root of job-level cannot be branch node\r\n";
        return false;
    }
    if (!isPositionNode(root)) {
        debugConsole() << "ERROR: The root of job-level must be a move\r\n";
        return false;
    }
    root_ = root;
    // Its result can be ignored because integrator_ was checked above.
    bindHandlers();
    // Counters and failure counts restart, so a second initialize on the same object begins a
    // fresh run.
    runningJobs_ = 0;
    jobsSubmitted_ = 0;
    failures_.clear();
    const TransactionScope transaction(eventTables());
    // Marks of an interrupted run are cleared in the run's own tables before
    // anything of them is copied into the cache.
    handler_->resetBusyFlags();
    // When a move of the line has no key, initialize fails after the busy flags were already reset
    // and with lineKeys_ only partly filled.
    if (!preparePath())
        return false;
    // Set only on success; finalize measures the running time from here.
    startTime_ = std::chrono::steady_clock::now();
    return true;
}

bool CommonBfsModules::bindHandlers()
{
    if (!integrator_)
        return false;
    handler_ = &integrator_->getHandler();
    gameHandler_ = &integrator_->getGameHandler();
    gameHandler_->attach(this);
    return true;
}

bool CommonBfsModules::preparePath()
{
    lineKeys_.clear();
    BaseNode* parent = nullptr;
    // Walks the line from the game's start to the root, and each node's predecessor serves as its
    // parent. The first node enters the tables without an edge.
    for (BaseNode* node : lineOfPlay(root_)) {
        // prepareNode has to come before key, because key reads the tag that prepareNode stores.
        if (!gameHandler_->prepareNode(node)) {
            debugConsole() << "ERROR: A move of the line of play has no position key\r\n";
            return false;
        }
        const std::uint64_t nodeKey = key(node);
        std::optional<PathEdge> edge;
        if (parent)
            edge = PathEdge {key(parent), nodeKey, moveColour(node)};
        handler_->registerNode(edge, nodeKey, gameHandler_->moveValueOf(node));
        gameHandler_->registerNode(node);
        lineKeys_.push_back(nodeKey);
        parent = node;
    }
    return true;
}

void CommonBfsModules::replaceRoot(BaseNode* node)
{
    root_ = node;
    lineKeys_.clear();
    // Only the keys are recomputed and the new line is not registered in the tables, so its nodes
    // must already carry their tags.
    for (BaseNode* n : lineOfPlay(root_))
        lineKeys_.push_back(key(n));
}

bool CommonBfsModules::canDispatchMore() const
{
    // A maxCores of zero or less means no limit; with maxCores 4 and four jobs running, nothing
    // more is dispatched.
    return settings_.maxCores <= 0 || runningJobs_ < settings_.maxCores;
}

bool CommonBfsModules::isRootDecided()
{
    if (!root_ || !handler_)
        return false;
    // A missing open-local-jobs number counts as zero, so a decided root with no such tag entry is
    // finished.
    return handler_->winValue(key(root_)) != 0
        && nodes_.tag(root_).number(BfsTag::kOpenLocalJobs).value_or(0) == 0;
}

bool CommonBfsModules::isFinished()
{
    if (isRootDecided())
        return true;
    // Without a middleware the node limit is not checked, and a jobLimit of zero or less turns the
    // job limit off.
    if (middleware_ && middleware_->nodeCounter() >= settings_.nodeLimit)
        return true;
    return settings_.jobLimit > 0 && jobsSubmitted_ >= settings_.jobLimit;
}

bool CommonBfsModules::dispatchOne()
{
    // Selection may already have sent an expansion job on its way down;
    // the limit of jobs in flight holds for the selected node too.
    const int submittedBefore = jobsSubmitted_;
    const TransactionScope transaction(eventTables());
    BaseNode* node = select();
    // Selection can return null. markDispatched runs only when the core limit still allowed a job
    // and dispatch itself succeeded.
    if (node && canDispatchMore() && dispatch(node))
        markDispatched(node);
    // True whenever a job was submitted during this call, whether by selection or by dispatch;
    // Middleware reads false as idle.
    return jobsSubmitted_ > submittedBefore;
}

bool CommonBfsModules::onMessage(std::int32_t jobId, BaseNode* node, const std::string& message)
{
    const TransactionScope transaction(eventTables());
    MoveNode* child = handleResult(jobId, node, message);
    // Set even to null, so it always reflects the latest result.
    lastResultNode_ = child;
    if (!child)
        return false;
    appendComment(child, "Receive Job " + formatInt(jobId) + ": " + message + " \r\n\r\n");
    markAnswered(child);
    return true;
}

void CommonBfsModules::onJobDropped(std::int32_t jobId, std::int32_t workerId, BaseNode* node)
{
    // Clamped, so a drop arriving after cancelAll zeroed the counter cannot make it negative.
    if (runningJobs_ > 0)
        --runningJobs_;
    std::string argument;
    if (middleware_ && middleware_->jobOperations())
        argument = middleware_->jobOperations()->jobArgument(jobId).value_or("");
    // Every drop is logged, even one without a node, and the file is appended to across runs.
    std::ofstream log(settings_.workFolder / "jobDropLog.txt", std::ios::binary | std::ios::app);
    log << "job drop error JID: " << jobId << ", WID: " << workerId << ", Args: " << argument << "\n";
    if (!node)
        return;
    // The dispatch is undone before the failure is counted, both in one transaction.
    const TransactionScope transaction(eventTables());
    undoDispatch(node);
    recordFailure(node);
}

void CommonBfsModules::onJobAssignDone(std::int32_t jobId)
{
    // Job input is sent only when the game handler asks for it and job operations are set;
    // otherwise the assignment passes unnoticed.
    if (gameHandler_ && gameHandler_->needsJobInput() && middleware_ && middleware_->jobOperations())
        middleware_->jobOperations()->sendJobinput(jobId, gameHandler_->getJobInput(jobId));
}

void CommonBfsModules::cancelAll()
{
    if (!middleware_)
        return;
    const bool abortable = middleware_->jobSettings().abortable;
    const TransactionScope transaction(eventTables());
    // takeAllJobs has already emptied the table and cleared job marks, in id order. Each job is
    // aborted only when jobs are abortable, and every job with a node has its dispatch undone.
    for (const auto& [jobId, node] : middleware_->takeAllJobs()) {
        if (abortable && middleware_->jobOperations())
            middleware_->jobOperations()->abortJob(jobId);
        if (node)
            undoDispatch(node);
    }
    // Nothing is finalised here; Middleware::finishIfDrained does that once the algorithm has
    // stopped.
    runningJobs_ = 0;
}

void CommonBfsModules::finalize()
{
    if (!root_)
        return;
    // The running-time line goes onto the root's comment before the game handler's hook and the
    // final flush of the tables.
    appendComment(root_, runningTimeText(std::chrono::steady_clock::now() - startTime_));
    gameHandler_->onFinalize(root_);
    handler_->flush();
}

bool CommonBfsModules::saveSnapshot(const std::string& fileName)
{
    // The snapshot covers the whole record from the topmost branch above the root, not only the
    // searched part.
    BranchNode* top = root_ ? topOfTree(root_) : nullptr;
    if (!top || !gameHandler_)
        return false;
    // Tags are flushed before the record text is built from the tree.
    flushAllTags();
    std::string error;
    if (writeFileAtomically(settings_.workFolder / fileName, gameHandler_->recordText(top), &error))
        return true;
    debugConsole() << "ERROR: " << fileName << " could not be written: " << error << "\r\n";
    return false;
}

PathEdge CommonBfsModules::edgeInto(BaseNode* node)
{
    return PathEdge {key(positionParent(node)), key(node), moveColour(node)};
}

std::vector<PathEdge> CommonBfsModules::pathEdges(BaseNode* node)
{
    std::vector<PathEdge> edges;
    // Stops at the first node without a position parent, so the game's start adds no edge of its
    // own; node's edge comes first.
    for (BaseNode* n = node; n && positionParent(n); n = positionParent(n))
        edges.push_back(edgeInto(n));
    return edges;
}

} // namespace job_level::framework
