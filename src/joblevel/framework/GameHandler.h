#pragma once

#include "board/PositionKeyCalculator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseNode;
class BranchNode;
class MoveNode;

namespace job_level::framework {

class CommonBfsModules;
class GameParser;

// The game plug-in of the best-first search: everything that depends on
// the game's moves and its job texts.
class GameHandler {
public:
    virtual ~GameHandler() = default;

    // Set by the algorithm that uses this game handler; not owned.
    void attach(CommonBfsModules* algorithm) { algorithm_ = algorithm; }
    CommonBfsModules* attachedAlgorithm() const { return algorithm_; }

    // Gives a node without a "BFS" tag its tag with the position key (the
    // game's start gets key 0) and appends "Hashkey: %s\r\n" to its comment.
    // False when the node has no key (it is not a position of the game).
    virtual bool prepareNode(BaseNode* node);
    // The game's rows of a position that the tables just got (its
    // Positions row exists already).
    virtual void registerNode(BaseNode* /*node*/) { }
    virtual MoveNode* createChild(BaseNode* node, const GameParser& parser) = 0;
    // Hooks after a result was stored at child.
    virtual void afterUpdate(BaseNode* /*child*/, const GameParser& /*parser*/) { }
    virtual std::unique_ptr<GameParser> makeParser() = 0;
    // The job's command line for node.
    virtual std::string buildJobArgument(BaseNode* node) = 0;
    // Whether a further expansion job may go to node now.
    virtual bool canExpand(BaseNode* node);
    // The limit of children not lost for their movers that canExpand uses.
    virtual int expansionLimit(BaseNode* node) const;
    virtual std::string getJobInput(std::int32_t /*jobId*/) { return {}; }
    virtual bool needsJobInput() const { return false; }
    virtual void onJobSubmitted(BaseNode* /*node*/, const std::string& /*argument*/, std::int32_t /*jobId*/)
    {
    }
    // False rejects a node that selection reached; the selection starts again.
    virtual bool acceptSelected(BaseNode* /*node*/) { return true; }
    // False keeps a decided value from being propagated further up.
    virtual bool acceptPropagation(BaseNode* /*parent*/, BaseNode* /*child*/) { return true; }
    // Called when a result's position already existed. The handler may put
    // another node in child's place (a copy of it deeper in a loop), below
    // another parent; true when it did.
    virtual bool onTransposition(MoveNode*& /*child*/) { return false; }
    // The move into node as the MoveValue column stores it.
    virtual int moveValueOf(const BaseNode* node) const = 0;
    // The whole record as a file of the game's format (for snapshots).
    virtual std::string recordText(BranchNode* root) const = 0;
    // The key of the position after move at node; nothing when the move
    // cannot be played there.
    virtual std::optional<std::uint64_t> childKey(BaseNode* node, const KeyMove& move) = 0;
    // Moves that might lead from node to a stored child, tried in order when
    // the child's stored move does not give its key.
    virtual std::vector<KeyMove> candidateMoves(BaseNode* node) = 0;
    // The key of the position after move at node when the stored child with
    // storedKey is that position (a game may store copies of a position
    // under keys of their own); nothing when it is not.
    virtual std::optional<std::uint64_t> storedChildBaseKey(
        BaseNode* node, const KeyMove& move, std::uint64_t storedKey)
    {
        std::optional<std::uint64_t> key = childKey(node, move);
        return key == storedKey ? key : std::nullopt;
    }
    // A message that is not a job result (it still counts as answered).
    virtual bool isSideMessage(std::int32_t /*jobId*/, BaseNode* /*node*/, const std::string& /*message*/)
    {
        return false;
    }
    virtual void onResultStored(std::int32_t /*jobId*/) { }
    virtual void onFinalize(BaseNode* /*root*/) { }
    // Before the parents of a decided node are examined.
    virtual void onDecided(BaseNode* /*node*/, const std::vector<BaseNode*>& /*parents*/) { }
    // For each parent, before its own decision is examined.
    virtual void beforeParentDecision(BaseNode* /*parent*/, BaseNode* /*node*/) { }

protected:
    // The key of node's position; nothing for a node that is none.
    virtual std::optional<std::uint64_t> keyOfNode(BaseNode* node) = 0;

    CommonBfsModules* algorithm_ = nullptr;
};

} // namespace job_level::framework
