#pragma once

#include "joblevel/framework/BfsHandler.h"
#include "joblevel/framework/BfsInterface.h"
#include "joblevel/framework/BfsNodes.h"
#include "joblevel/framework/BfsSettings.h"

#include <chrono>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace job_level::framework {

// The best-first job-level search over the job-level tables: it keeps the
// stored tree (positions and edges) and the editor's game tree in step,
// nodes of the one being made from rows of the other on demand. Every node
// that takes part carries its position key in its "BFS" tag; the search
// writes its trace into the comments of the nodes it touches.
//
// A run: initialize (the line of play down to the root enters the tables,
// busy flags of an interrupted run are cleared), then for every free worker
// select and dispatch, for every result handleResult and markAnswered
// (statistics along the path, decided values propagated towards the root),
// until the root is decided, the node or job limit is reached, or nothing
// is left to do.
class CommonBfsModules : public BfsInterface {
public:
    static constexpr int kMaxSelectionRestarts = 20;

    explicit CommonBfsModules(BfsSettings settings);

    void setIntegrator(Integrator* integrator) override { integrator_ = integrator; }
    Integrator* integrator() const { return integrator_; }
    const BfsSettings& settings() const { return settings_; }
    BfsSettings& settings() { return settings_; }

    bool initialize(BaseNode* root) override;
    // Takes the handlers from the integrator and serves the game handler, as
    // initialize does, without touching the tables or starting anything: for
    // reading the stored tree between runs. False without an integrator.
    bool bindHandlers();
    bool dispatchOne() override;
    bool onMessage(std::int32_t jobId, BaseNode* node, const std::string& message) override;
    bool isFinished() override;
    void finalize() override;
    void onJobDropped(std::int32_t jobId, std::int32_t workerId, BaseNode* node) override;
    void onJobAssignDone(std::int32_t jobId) override;

    BaseNode* select() override;
    void markDispatched(BaseNode* node) override;
    bool dispatch(BaseNode* node) override;
    MoveNode* handleResult(std::int32_t jobId, BaseNode* node, const std::string& message) override;
    void markAnswered(BaseNode* child) override;
    void cancelAll() override;
    void undoDispatch(BaseNode* node) override;
    bool dispatchAt(BaseNode* node) override;
    void markRunning(BaseNode* node, bool running) override;
    bool tryDispatchAt(BaseNode* node) override;
    bool preparePath() override;
    bool canDispatchMore() const override;

    // Decided values from node towards the root: a parent is won for a
    // player as soon as one child is, and lost when it cannot be expanded
    // any more and all its children are lost.
    void propagate(BaseNode* node);
    // The root's value is known and no local-search job is open for it.
    bool isRootDecided();

    BaseNode* root() const { return root_; }
    // The tables whose one transaction holds every statement of an event (a
    // dispatch, an answer, a dropped job); null until a run binds the
    // handlers.
    DatabaseAdaptor* eventTables() const;
    BfsHandler& handler() { return *handler_; }
    GameHandler& gameHandler() { return *gameHandler_; }
    BfsNodes& nodes() { return nodes_; }
    // The position key of a prepared node.
    std::uint64_t key(BaseNode* node) { return nodes_.key(node); }
    // The edge from node's position parent into node.
    PathEdge edgeInto(BaseNode* node);
    // The edges from node up to the game's start, node's own first.
    std::vector<PathEdge> pathEdges(BaseNode* node);
    // Writes a copy of the whole record into the work folder; the document
    // keeps its own file.
    bool saveSnapshot(const std::string& fileName);

    int runningJobs() const { return runningJobs_; }
    int jobsSubmitted() const { return jobsSubmitted_; }
    // The node that the handling of the last job result led to (the child
    // its answer names); null when the last result was not accepted.
    MoveNode* lastResultNode() const { return lastResultNode_; }
    // Told about every node the search adds to the game tree.
    void setNodeAddedCallback(std::function<void(MoveNode*)> callback) { nodeAdded_ = std::move(callback); }
    // A node the game handler added to the game tree.
    void nodeAdded(MoveNode* node);
    // The run goes on from node (a copy of the root in a loop) as its root.
    void replaceRoot(BaseNode* node);

protected:
    // A job result created a position the tables did not hold. Counted on
    // the middleware, whose node counter the node limit is checked against.
    virtual void countPosition();
    // What dispatching a job at node counts, once the job was submitted.
    void noteSubmitted(BaseNode* node, const std::string& argument, std::int32_t jobId);
    void appendComment(BaseNode* node, const std::string& text);

private:
    // The node reached below parent by the stored child; made from its
    // move when the editor has no such node. Null when no move gives the key.
    MoveNode* childFromTable(BaseNode* parent, const BfsStatements::Child& child);
    // Refreshes the busy flag of node and its ancestors until one keeps its flag.
    void refreshBusyUpward(BaseNode* node);
    // After a job at node failed: counts it, and gives the position up for
    // this run when it failed too often.
    void recordFailure(BaseNode* node);
    // A position that cannot be expanded any more is lost for the player to
    // move when all its children are.
    void decideIfExhausted(BaseNode* node);
    // Decides parent from its child node's value; true when it was decided.
    bool examineParent(BaseNode* parent, BaseNode* node, int value);
    std::vector<BaseNode*> editorParents(BaseNode* node);
    std::vector<std::uint64_t> lineKeys() const { return lineKeys_; }

    BfsSettings settings_;
    Integrator* integrator_ = nullptr;
    BaseNode* root_ = nullptr;
    BfsHandler* handler_ = nullptr;
    GameHandler* gameHandler_ = nullptr;
    BfsNodes nodes_;
    int runningJobs_ = 0;
    int jobsSubmitted_ = 0;
    std::chrono::steady_clock::time_point startTime_;
    std::unordered_map<std::uint64_t, int> failures_;
    // The keys of the line of play from the game's start to the root.
    std::vector<std::uint64_t> lineKeys_;
    std::function<void(MoveNode*)> nodeAdded_;
    MoveNode* lastResultNode_ = nullptr;
};

// "Total running time is: %u days, %u hrs, %u mins, %u.%03u seconds.\r\n".
std::string runningTimeText(std::chrono::nanoseconds elapsed);

} // namespace job_level::framework
