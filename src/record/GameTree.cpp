/*
 * Builds, prunes, counts and walks game trees of move nodes linked by up and down, with fork rows
 * of BranchNodes linked left and right, and keeps the process-wide registry of extension objects.
 * Every walk keeps pending rows in a vector rather than recursing. All destruction passes through
 * destroyNode, which tells each deletion observer and drops the node's cached tags before deleting
 * it. Extension objects of moves live outside the nodes, in a map keyed by node pointer and
 * indexed by slot.
 */
#include "record/GameTree.h"

#include "record/TagTable.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

struct ExtendRegistry {
    // slotByName and nameBySlot mirror each other, and count is the number of names. Names are
    // never removed one at a time, so the slots stay 1 to count.
    std::map<std::string, int, std::less<>> slotByName;
    std::map<int, std::string> nameBySlot;
    int count = 0;
    // Keyed by kind name alone: extendData answers any BranchNode from here, and a kind need not
    // be registered to have one.
    std::map<std::string, std::unique_ptr<BaseExtendData>, std::less<>> rootObjects;
    // The objects of the move nodes that have any, slot k at element k - 1.
    // Kept out of the nodes: most nodes of a large record carry none, and
    // every byte of a node counts millions of times.
    std::unordered_map<const BaseNode*, std::vector<std::unique_ptr<BaseExtendData>>> moveObjects;
};

ExtendRegistry& registry()
{
    // Never destroyed: the moves of a static tree are destroyed at exit and
    // drop their objects here then.
    static ExtendRegistry* instance = new ExtendRegistry;
    return *instance;
}

std::vector<NodeDeletionObserver*>& deletionObservers()
{
    static std::vector<NodeDeletionObserver*> observers;
    return observers;
}

// Observers hear of the node before its tags are forgotten and it is deleted.
void destroyNode(BaseNode* node)
{
    for (NodeDeletionObserver* observer : deletionObservers())
        observer->nodeDeleted(node);
    forgetTags(node);
    delete node;
}

} // namespace

void handOverAnnotations(BaseNode* from, BaseNode* to)
{
    // A non-empty comment of from becomes a further line of to's comment; from keeps its own.
    if (!from->comment.empty())
        to->comment.appendLine(from->comment);
    TagTable& source = bindTags(from);
    if (source.empty())
        return;
    // addTagValue reads only this copy of the bound table's entries, never the bound table itself.
    TagTable moved = source;
    for (const auto& entry : moved.entries())
        for (const auto& value : entry.values)
            addTagValue(to, entry.id, value);
    unbindTags(false);
}

TreeRoot createRoot()
{
    return TreeRoot(new BranchNode);
}

void TreeDeleter::operator()(BranchNode* root) const noexcept
{
    // The tree below the root goes first, then the root, so every node passes through destroyNode.
    deleteSubtree(root->down);
    destroyNode(root);
}

BranchNode* insertBranchBelow(BaseNode* node)
{
    // The new branch takes over node's whole continuation.
    auto* branch = new BranchNode;
    branch->setDown(node->down);
    node->setDown(branch);
    return branch;
}

void appendChild(BaseNode* parent, MoveNode* move)
{
    if (!parent->down) {
        parent->setDown(move);
        return;
    }
    BaseNode* p;
    // Example: parent move M whose down is move X. Branch B is put between them (B->down = X), p =
    // B, and a new branch B2 goes to the right of B with down set to move, so M forks into B
    // (X...) and B2. If M's down is already a fork row, the new branch joins at the right end of
    // that row.
    if (parent->isMove() || parent->isRoot()) {
        if (parent->down->isMove())
            insertBranchBelow(parent);
        p = parent->down;
    } else {
        // Below a variation head, the new variation joins the head's own row.
        p = parent;
    }
    if (!p->isRoot())
        p = rightmostSibling(p);
    auto* branch = new BranchNode;
    p->setRight(branch);
    branch->setUpRaw(p->up);
    branch->setDown(move);
}

void deleteSubtree(BaseNode* node)
{
    if (!node)
        return;
    // Detach the whole row from the rest of the tree, then destroy it
    // without fixing links between nodes that all go away.
    if (node->up && node->up->down == node)
        node->up->down = nullptr;
    if (BaseNode* left = node->getLeft(); left && left->getRight() == node)
        left->setRightRaw(nullptr);
    // The lines below a row are destroyed first to last, so that the moves
    // go in the order of the file: the node pool gives freed nodes out
    // again last first, and a tree read into them then lies in memory in
    // the order it is walked (in any other order, walking it took twice as
    // long).
    std::vector<BaseNode*> rows {node};
    while (!rows.empty()) {
        BaseNode* current = rows.back();
        rows.pop_back();
        // Downs pushed by this row start at index below. Reversing them puts the leftmost line
        // last, so it is popped first. Example: a row B1, B2, B3 pushes d1 d2 d3, which becomes d3
        // d2 d1, and d1 goes next.
        const std::size_t below = rows.size();
        while (current) {
            BaseNode* right = current->getRight();
            if (current->down)
                rows.push_back(current->down);
            destroyNode(current);
            current = right;
        }
        std::reverse(rows.begin() + static_cast<std::ptrdiff_t>(below), rows.end());
    }
}

void unlinkNode(BaseNode* node, bool collapse)
{
    // The row member leaves its row: its neighbours are linked to each other, and a fork node that
    // pointed at it now points at its right neighbour.
    if (node->isBranch()) {
        BaseNode* left = node->getLeft();
        BaseNode* right = node->getRight();
        BaseNode* survivor = nullptr;
        if (right && right->getLeft() == node) {
            right->setLeftRaw(left);
            survivor = right;
        }
        if (left && left->getRight() == node) {
            left->setRightRaw(right);
            survivor = left;
        }
        if (node->up && node->up->down == node)
            node->up->down = right;
        // oneLeft holds when the row had exactly two members, so that the remaining neighbour has
        // no neighbour on its far side.
        bool oneLeft = (right && !left && !right->getRight()) || (left && !right && !left->getLeft());
        if (collapse && oneLeft && survivor) {
            // The survivor's line moves up under the fork node. If that line begins with a fork
            // row, the loop gives the row's further members the fork node as up.
            BaseNode* forkNode = survivor->up;
            BaseNode* below = survivor->down;
            forkNode->setDown(below);
            for (BaseNode* b = below ? below->getRight() : nullptr; b; b = b->getRight())
                b->up = forkNode;
            handOverAnnotations(survivor, below ? below : forkNode);
            destroyNode(survivor);
        }
    } else if (node->up && node->up->down == node) {
        node->up->down = nullptr;
    }
    // node itself is destroyed in every case. Its down is not touched, so the caller must have
    // removed it first.
    destroyNode(node);
}

void deleteNode(BaseNode* node, bool alsoEmptyBranch)
{
    BaseNode* above = node->up;
    deleteSubtree(node->down);
    // For the root, only what lies below it is deleted.
    if (node->isRoot())
        return;
    unlinkNode(node, true);
    // above was read before node went; with alsoEmptyBranch, a non-root BranchNode there is
    // unlinked as well, with collapse.
    if (alsoEmptyBranch && above && above->isBranch() && !above->isRoot())
        unlinkNode(above, true);
}

void clearTree(BranchNode* root)
{
    deleteSubtree(root->down);
    root->comment.clear();
    root->tagText.clear();
    forgetTags(root);
}

long long countMoves(const BaseNode* node)
{
    long long moves = 0;
    std::vector<const BaseNode*> rows;
    if (node)
        rows.push_back(node);
    while (!rows.empty()) {
        const BaseNode* current = rows.back();
        rows.pop_back();
        // A fork row queues every member's line; branch nodes are not counted as moves.
        if (current->isBranch()) {
            for (const BaseNode* b = current; b; b = b->getRight())
                if (b->down)
                    rows.push_back(b->down);
            continue;
        }
        // Example: three moves, then a fork of two variations with two moves each, gives 3 + 2 + 2
        // = 7.
        for (; current && current->isMove(); current = current->down)
            ++moves;
        if (current)
            rows.push_back(current);
    }
    return moves;
}

long long countNodes(const BaseNode* node)
{
    if (!node)
        return 0;
    // The walk starts at node's down, so node's own right siblings are never reached.
    long long nodes = 1;
    std::vector<const BaseNode*> rows;
    if (node->down)
        rows.push_back(node->down);
    while (!rows.empty()) {
        const BaseNode* current = rows.back();
        rows.pop_back();
        if (current->isBranch()) {
            // Unlike countMoves, each row member counts. Example: root, one move, then a fork of
            // two heads with one move each gives 1 + 1 + 2 + 2 = 6.
            for (const BaseNode* b = current; b; b = b->getRight()) {
                ++nodes;
                if (b->down)
                    rows.push_back(b->down);
            }
            continue;
        }
        for (; current && current->isMove(); current = current->down)
            ++nodes;
        if (current)
            rows.push_back(current);
    }
    return nodes;
}

int countSiblings(const BaseNode* node)
{
    if (!node)
        return 0;
    // A move counts as 1; a branch counts every member of its row, itself included.
    if (!node->isBranch())
        return 1;
    int count = 1;
    for (const BaseNode* n = node->getRight(); n; n = n->getRight())
        ++count;
    for (const BaseNode* n = node->getLeft(); n; n = n->getLeft())
        ++count;
    return count;
}

bool sameMove(const BaseNode* a, const BaseNode* b)
{
    if (!a || !b || !a->isMove() || !b->isMove())
        return false;
    // Consecutive nodes that share a moveNumber are pieces of one move; firstPieceOfMove and
    // lastPieceOfMove walk up or down while that holds.
    return static_cast<const MoveNode*>(a)->moveNumber == static_cast<const MoveNode*>(b)->moveNumber;
}

BaseNode* firstPieceOfMove(BaseNode* node)
{
    if (!node || !node->isMove())
        return node;
    BaseNode* current = node;
    while (sameMove(current->up, node))
        current = current->up;
    return current;
}

BaseNode* lastPieceOfMove(BaseNode* node)
{
    if (!node || !node->isMove())
        return node;
    BaseNode* current = node;
    while (sameMove(current->down, node))
        current = current->down;
    return current;
}

MoveNode* nearestMoveAbove(const BaseNode* node)
{
    // The search starts next to node, not at node. nearestMoveBelow follows down only, so past a
    // fork it enters the first variation.
    for (BaseNode* n = node ? node->up : nullptr; n; n = n->up)
        if (n->isMove())
            return static_cast<MoveNode*>(n);
    return nullptr;
}

MoveNode* nearestMoveBelow(const BaseNode* node)
{
    for (BaseNode* n = node ? node->down : nullptr; n; n = n->down)
        if (n->isMove())
            return static_cast<MoveNode*>(n);
    return nullptr;
}

BranchNode* nearestBranchAbove(const BaseNode* node)
{
    for (BaseNode* n = node ? node->up : nullptr; n; n = n->up)
        if (n->isBranch())
            return static_cast<BranchNode*>(n);
    return nullptr;
}

BaseNode* rightmostSibling(BaseNode* node)
{
    if (!node || node->isRoot())
        return node;
    while (node->getRight())
        node = node->getRight();
    return node;
}

BranchNode* topOfTree(BaseNode* node)
{
    while (node && node->up)
        node = node->up;
    return static_cast<BranchNode*>(node);
}

bool sameSegment(const BaseNode* a, const BaseNode* b)
{
    if (!a || !b || !a->isMove() || !b->isMove())
        return false;
    // b must lie on a's chain of moves, up or down, without crossing a BranchNode; a == b counts.
    for (const BaseNode* n = a; n && n->isMove(); n = n->up)
        if (n == b)
            return true;
    for (const BaseNode* n = a; n && n->isMove(); n = n->down)
        if (n == b)
            return true;
    return false;
}

bool setJobMark(BaseNode* node, bool flag)
{
    if (node->jobMark == flag)
        return false;
    node->jobMark = flag;
    if (node->isMove()) {
        const int delta = flag ? 1 : -1;
        // Every node above, branches and root included, is adjusted. When all marks are set here,
        // each jobMarkCount is the number of marked moves at or below that node.
        for (BaseNode* n = node; n; n = n->up)
            n->jobMarkCount += delta;
    }
    return true;
}

bool registerExtendData(const std::string& name)
{
    ExtendRegistry& r = registry();
    if (r.slotByName.count(name))
        return false;
    // Takes the lowest unused slot from 1; with no single removals, this is count + 1.
    int slot = 1;
    while (r.nameBySlot.count(slot))
        ++slot;
    r.slotByName.emplace(name, slot);
    r.nameBySlot.emplace(slot, name);
    ++r.count;
    return true;
}

int extendSlot(std::string_view name)
{
    const ExtendRegistry& r = registry();
    auto it = r.slotByName.find(name);
    // 0 means unregistered.
    return it == r.slotByName.end() ? 0 : it->second;
}

int extendDataCount()
{
    return registry().count;
}

void clearExtendRegistry()
{
    // Replacing the registry destroys every root and move object along with the old maps.
    registry() = ExtendRegistry {};
}

BaseExtendData* extendData(BaseNode* node, std::string_view name)
{
    if (!node)
        return nullptr;
    if (!node->isMove()) {
        auto& objects = registry().rootObjects;
        auto it = objects.find(name);
        return it == objects.end() ? nullptr : it->second.get();
    }
    const int slot = extendSlot(name);
    if (slot == 0)
        return nullptr;
    const auto& objects = registry().moveObjects;
    auto it = objects.find(node);
    // A move's vector is only as long as the highest slot it has set. Example: with only slot 3
    // set, slots 1 and 2 exist but give null, and slot 4 is past the end.
    if (it == objects.end() || static_cast<std::size_t>(slot) > it->second.size())
        return nullptr;
    return it->second[static_cast<std::size_t>(slot - 1)].get();
}

BaseExtendData* setExtendData(MoveNode* node, std::string_view name, std::unique_ptr<BaseExtendData> data)
{
    const int slot = extendSlot(name);
    if (slot == 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(slot - 1);
    auto& slots = registry().moveObjects[node];
    // resize fills the lower slots with null; the assignment destroys any earlier object in this
    // slot.
    if (slots.size() <= index)
        slots.resize(index + 1);
    slots[index] = std::move(data);
    return slots[index].get();
}

void dropExtendData(const MoveNode* node)
{
    auto& objects = registry().moveObjects;
    // When no move has objects, the usual case, the hash lookup is skipped.
    if (!objects.empty())
        objects.erase(node);
}

void setRootExtendData(std::string_view name, std::unique_ptr<BaseExtendData> data)
{
    registry().rootObjects[std::string(name)] = std::move(data);
}

void addNodeDeletionObserver(NodeDeletionObserver* observer)
{
    deletionObservers().push_back(observer);
}

void removeNodeDeletionObserver(NodeDeletionObserver* observer)
{
    auto& observers = deletionObservers();
    // Removes every occurrence of observer.
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}
