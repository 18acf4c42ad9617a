#pragma once

#include "record/Node.h"

#include <memory>
#include <string>
#include <string_view>

// Operations on the game tree. A node argument may be any node of a tree;
// the tree owns its nodes and only these operations create or destroy them.
// None of them recurses along lines of play, so a line of a million moves is
// handled in constant stack space.

// Tears a tree down: every node below the root, then the root itself, each
// told to the deletion observers and dropped from the tag cache first.
struct TreeDeleter {
    void operator()(BranchNode* root) const noexcept;
};
// The owner of a tree, held by its root. Nodes below the root stay owned by
// the tree and are destroyed only by the operations of this header.
using TreeRoot = std::unique_ptr<BranchNode, TreeDeleter>;

// A new, empty tree. The extension registry is left as it is: trees that
// exist at the same time share it.
TreeRoot createRoot();

// Attaches move below parent as its continuation when parent has none;
// otherwise move becomes the last alternative of the fork below parent (a
// move continuation is first turned into a variation). Below a variation
// head that already has moves, move starts a new variation at that fork.
void appendChild(BaseNode* parent, MoveNode* move);

// Puts a new BranchNode between node and its down; returns it.
BranchNode* insertBranchBelow(BaseNode* node);

// Destroys node, everything below it, and all its right siblings with theirs.
void deleteSubtree(BaseNode* node);

// Detaches and destroys node alone (its down must already be gone). With
// collapse, a fork row left with one member is removed too, so the remaining
// variation hangs directly below the fork node; the comment and tags of the
// removed head move to the first node of that variation (or, when it has
// none, to the fork node), so nothing the user wrote is lost.
void unlinkNode(BaseNode* node, bool collapse);

// Destroys node with everything below it (not its siblings); with
// alsoEmptyBranch, also the variation head above it. The root itself stays.
void deleteNode(BaseNode* node, bool alsoEmptyBranch);

// Moves the comment (joined with "\n") and the tags of a node that is going
// away to another node.
void handOverAnnotations(BaseNode* from, BaseNode* to);

// Deletes everything below the root and empties its comment and tags.
void clearTree(BranchNode* root);

// Move nodes in node's subtree over all variations (node's right siblings
// included when node is a BranchNode, as for a whole fork row).
long long countMoves(const BaseNode* node);
// Every node in node's subtree, node included (its right siblings are not).
long long countNodes(const BaseNode* node);
int countSiblings(const BaseNode* node);

bool sameMove(const BaseNode* a, const BaseNode* b);
BaseNode* firstPieceOfMove(BaseNode* node);
BaseNode* lastPieceOfMove(BaseNode* node);
MoveNode* nearestMoveAbove(const BaseNode* node);
MoveNode* nearestMoveBelow(const BaseNode* node);
BranchNode* nearestBranchAbove(const BaseNode* node);
BaseNode* rightmostSibling(BaseNode* node);
BranchNode* topOfTree(BaseNode* node);
bool sameSegment(const BaseNode* a, const BaseNode* b);

// Sets node's job mark; when it changed on a move node, adjusts the
// jobMarkCount of node and every node above it. Returns whether it changed.
bool setJobMark(BaseNode* node, bool flag);

// The process-wide registry of extension kinds and of the objects they
// attach to nodes; slot numbers start at 1. A kind may be registered after
// the moves that will carry it were made.
bool registerExtendData(const std::string& name);
int extendSlot(std::string_view name);
int extendDataCount();
// Forgets every kind and destroys every object: the root objects and those
// of all moves. Call it only while no tree still uses extension data.
void clearExtendRegistry();
// The node's object of that kind, or null. For a BranchNode (the root) the
// one process-wide object of the kind, or null if none was set.
BaseExtendData* extendData(BaseNode* node, std::string_view name);
// Gives a move its object of a registered kind, replacing any it had; the
// object lives until the move is destroyed. Returns the object, or null
// (and drops data) when the kind is not registered.
BaseExtendData* setExtendData(MoveNode* node, std::string_view name, std::unique_ptr<BaseExtendData> data);
void setRootExtendData(std::string_view name, std::unique_ptr<BaseExtendData> data);
// Destroys every object of the move. The move's destructor calls it: the
// node pool gives a destroyed move's memory to the next move, which must
// not inherit the objects.
void dropExtendData(const MoveNode* node);

// Told about every node just before it is destroyed, so that holders of node
// pointers (the document, views) can drop them. Observers are not owned.
class NodeDeletionObserver {
public:
    virtual ~NodeDeletionObserver() = default;
    virtual void nodeDeleted(const BaseNode* node) = 0;
};
void addNodeDeletionObserver(NodeDeletionObserver* observer);
void removeNodeDeletionObserver(NodeDeletionObserver* observer);
