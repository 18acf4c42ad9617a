/*
 * Moves the document's current node through the game tree for the navigation commands. It
 * remembers the line last played in movePath_, a top-down list of move nodes, with pathIndex_
 * marking the current move, or -1 when none is current, as on the root. Every navigation method
 * ends in moveAlongPath, which realigns pathIndex_ when the target's move lies on the path and
 * then calls goToNode. moveDown, goToNextPiece and goToNextMoveLastPiece read the entries after
 * pathIndex_, so returning to a fork resumes the variation played before. updateMovePath,
 * appendToMovePath, followPathThrough and forget adjust the path when the current node changes or
 * nodes go away.
 */
#include "document/DocumentNavigation.h"

#include "document/CBaseEditorDoc.h"
#include "document/CommandIds.h"
#include "document/DocumentCommands.h"
#include "record/GameTree.h"

#include <algorithm>
#include <climits>

namespace {

BaseNode* leftmostSibling(BaseNode* node)
{
    while (node->getLeft())
        node = node->getLeft();
    return node;
}

// The first move of a variation head's line (its first move node below).
BaseNode* firstMoveOf(BaseNode* head)
{
    // A head with no move below it stands for itself.
    BaseNode* move = nearestMoveBelow(head);
    return move ? move : head;
}

} // namespace

DocumentNavigation::DocumentNavigation(CBaseEditorDoc& document)
    : document_(document)
{
}

BaseNode* DocumentNavigation::current() const
{
    return document_.current();
}

bool DocumentNavigation::canGoForward() const
{
    // Requires a current node with something below it.
    return current() && current()->down;
}

void DocumentNavigation::clear()
{
    movePath_.clear();
    pathIndex_ = -1;
}

void DocumentNavigation::forget(const BaseNode* node)
{
    // Entries after node lay below it, so they go too, and the index is clamped. Example: a path
    // of 5 at index 4 that forgets entry 2 keeps size 2 and index 1.
    auto it = std::find(movePath_.begin(), movePath_.end(), node);
    if (it != movePath_.end()) {
        movePath_.erase(it, movePath_.end());
        pathIndex_ = std::min(pathIndex_, static_cast<int>(movePath_.size()) - 1);
    }
}

void DocumentNavigation::updateMovePath(BaseNode* node)
{
    // Collects the moves from n up to the root and reverses them, so the path runs from the top
    // and ends on n as the current entry.
    auto rebuild = [this](BaseNode* n) {
        movePath_.clear();
        for (BaseNode* p = n; p; p = p->up)
            if (p->isMove())
                movePath_.push_back(static_cast<MoveNode*>(p));
        std::reverse(movePath_.begin(), movePath_.end());
        pathIndex_ = static_cast<int>(movePath_.size()) - 1;
    };
    auto atIndex = [this]() -> BaseNode* {
        return pathIndex_ >= 0 && pathIndex_ < static_cast<int>(movePath_.size())
            ? movePath_[static_cast<std::size_t>(pathIndex_)]
            : nullptr;
    };
    if (node->isRoot()) {
        // The root keeps the line below it remembered; nothing is current on it.
        pathIndex_ = -1;
        return;
    }
    // An empty path starts from node, or from the node above a head.
    if (movePath_.empty())
        rebuild(node->isMove() ? node : node->up);
    else if (node->isMove() && atIndex() != node)
        rebuild(node);
    else if (node->isBranch() && node->up != atIndex())
        rebuild(node->up);
}

void DocumentNavigation::appendToMovePath(MoveNode* p)
{
    // Everything past the current index is dropped before appending, so a new move replaces the
    // remembered continuation. Example: A B C at index 0, appending D, gives A D at index 1.
    movePath_.resize(static_cast<std::size_t>(pathIndex_ + 1));
    movePath_.push_back(p);
    ++pathIndex_;
}

void DocumentNavigation::followPathThrough(MoveNode* node)
{
    const auto next = static_cast<std::size_t>(pathIndex_ + 1);
    // If node is the next remembered entry, it is enough to step the index forward.
    if (next < movePath_.size() && movePath_[next] == node) {
        pathIndex_ = static_cast<int>(next);
        return;
    }
    // The moves from below the current position down to node, when node
    // lies below it; otherwise the whole line from the root.
    const BaseNode* anchor = pathIndex_ >= 0 ? movePath_[static_cast<std::size_t>(pathIndex_)] : nullptr;
    std::vector<MoveNode*> steps;
    BaseNode* n = node;
    for (; n && n != anchor; n = n->up)
        if (n->isMove())
            steps.push_back(static_cast<MoveNode*>(n));
    // When the walk up never met the anchor, node is not below the current position and the path
    // restarts from the top.
    if (n != anchor)
        movePath_.clear();
    else
        movePath_.resize(next);
    // The steps were gathered bottom-up, so they are inserted in reverse.
    movePath_.insert(movePath_.end(), steps.rbegin(), steps.rend());
    pathIndex_ = static_cast<int>(movePath_.size()) - 1;
    // The remembered continuation is then the line straight down from node, taking each head's
    // down, its first variation.
    for (BaseNode* below = node->down; below; below = below->down)
        if (below->isMove())
            movePath_.push_back(static_cast<MoveNode*>(below));
}

void DocumentNavigation::moveAlongPath(BaseNode* target)
{
    if (!target)
        return;
    // A head is located through the move above it.
    BaseNode* entry = target->isBranch() ? target->up : target;
    if (entry && entry->isMove()) {
        // Look next to the current position first: single steps are the rule.
        const int size = static_cast<int>(movePath_.size());
        int found = -1;
        // Checks next, previous and current in that order; a later match overwrites an earlier
        // one.
        for (int i : {pathIndex_ + 1, pathIndex_ - 1, pathIndex_})
            if (i >= 0 && i < size && movePath_[static_cast<std::size_t>(i)] == entry)
                found = i;
        // Otherwise the whole path is scanned from the top; with no match pathIndex_ stays as it
        // is.
        for (int i = 0; found < 0 && i < size; ++i)
            if (movePath_[static_cast<std::size_t>(i)] == entry)
                found = i;
        if (found >= 0)
            pathIndex_ = found;
    }
    document_.goToNode(target, true, true);
}

void DocumentNavigation::goToFirstMove()
{
    // With no move above the current node it goes to the root; otherwise to the first move of the
    // root's line.
    moveAlongPath(nearestMoveAbove(current()) ? firstMoveOf(document_.root()) : document_.root());
}

void DocumentNavigation::goToLastMove()
{
    BaseNode* node = current();
    for (;;) {
        // At every fork the rightmost variation is taken, down to the end of its line.
        if (node->isBranch() && !node->isRoot())
            node = rightmostSibling(node);
        if (!node->down)
            break;
        node = node->down;
    }
    moveAlongPath(node);
}

void DocumentNavigation::moveUp()
{
    if (current()->isRoot())
        return;
    BranchNode* head = nearestBranchAbove(current());
    // Goes to the move above the nearest head, the point where this variation forks off, or to the
    // root when the line hangs from the root.
    moveAlongPath(head->isRoot() ? static_cast<BaseNode*>(head) : head->up);
}

void DocumentNavigation::moveDown()
{
    BaseNode* node = current()->down;
    if (!node)
        return;
    if (node->isBranch()) {
        // Follow the line last played through this fork.
        BaseNode* remembered = pathIndex_ + 1 < static_cast<int>(movePath_.size())
            ? movePath_[static_cast<std::size_t>(pathIndex_ + 1)]
            : nullptr;
        // The remembered entry is used only when it is the first node of a variation of this very
        // fork; otherwise the first variation's first node is taken.
        if (remembered && remembered->up && remembered->up->isBranch() && remembered->up->up == current())
            node = remembered;
        else
            node = node->down ? node->down : node;
    }
    // Then runs down to the last node before the next fork or the end of the line.
    while (node->down && !node->down->isBranch())
        node = node->down;
    moveAlongPath(node);
}

void DocumentNavigation::goToPreviousMoveLastPiece()
{
    // Stepping above the move's first piece leaves the current move entirely.
    moveAlongPath(nearestMoveAbove(firstPieceOfMove(current())));
}

void DocumentNavigation::goToNextMoveLastPiece()
{
    BaseNode* last = lastPieceOfMove(current());
    BaseNode* next = nullptr;
    const auto size = static_cast<int>(movePath_.size());
    // Searches from the current index for the move's last piece and takes the entry after it.
    for (int i = std::max(pathIndex_, 0); i + 1 < size; ++i) {
        if (movePath_[static_cast<std::size_t>(i)] == last) {
            next = movePath_[static_cast<std::size_t>(i + 1)];
            break;
        }
    }
    // From the root, the remembered line's first move is taken.
    if (current()->isRoot() && size > 0)
        next = movePath_.front();
    if (!next) {
        // Without a remembered entry, the node below is used, passing heads through their first
        // variation.
        next = last->down;
        while (next && next->isBranch())
            next = next->down;
    }
    if (next)
        moveAlongPath(lastPieceOfMove(next));
}

void DocumentNavigation::goToPreviousPiece()
{
    BaseNode* target = current()->up;
    // A head above is skipped unless it is the root, which has no up.
    if (target && target->isBranch() && target->up)
        target = target->up;
    moveAlongPath(target);
}

void DocumentNavigation::goToNextPiece()
{
    BaseNode* remembered = pathIndex_ + 1 < static_cast<int>(movePath_.size())
        ? movePath_[static_cast<std::size_t>(pathIndex_ + 1)]
        : nullptr;
    // The remembered line counts only when it continues below this node.
    if (remembered
        && (remembered->up == current()
            || (remembered->up && remembered->up->isBranch() && remembered->up->up == current()))) {
        moveAlongPath(remembered);
        return;
    }
    BaseNode* target = current()->down;
    if (target && target->isBranch())
        target = target->down ? target->down : target;
    moveAlongPath(target);
}

bool DocumentNavigation::canGoToRightSibling() const
{
    // Siblings are judged at the nearest head above a move; on a head itself the command is
    // disabled.
    if (current()->isBranch())
        return false;
    BranchNode* head = nearestBranchAbove(current());
    return head && head->getRight();
}

bool DocumentNavigation::canGoToLeftSibling() const
{
    if (current()->isBranch())
        return false;
    BranchNode* head = nearestBranchAbove(current());
    return head && head->getLeft();
}

void DocumentNavigation::goToRightSibling()
{
    if (canGoToRightSibling())
        moveAlongPath(lastPieceOfMove(firstMoveOf(nearestBranchAbove(current())->getRight())));
}

void DocumentNavigation::goToLeftSibling()
{
    if (canGoToLeftSibling())
        moveAlongPath(lastPieceOfMove(firstMoveOf(nearestBranchAbove(current())->getLeft())));
}

void DocumentNavigation::goToLargestChild()
{
    // Starts below the move's last piece. At a fork it picks the head with the most moves below;
    // the strict > keeps the leftmost on ties, and the start of -1 lets empty variations qualify.
    BaseNode* next = lastPieceOfMove(current())->down;
    if (!next)
        return;
    if (next->isBranch()) {
        BaseNode* best = next;
        long long most = -1;
        for (BaseNode* head = next; head; head = head->getRight()) {
            long long moves = document_.movesBelow(head->down);
            if (moves > most) {
                most = moves;
                best = head;
            }
        }
        next = firstMoveOf(best);
    }
    moveAlongPath(lastPieceOfMove(next));
}

void DocumentNavigation::goToSiblingBySize(bool larger)
{
    if (current()->isBranch())
        return;
    BaseNode* head = nearestBranchAbove(current());
    const long long own = document_.movesBelow(head->down);
    std::vector<BaseNode*> row;
    // Under the root there are no siblings, so row holds only head and the command returns to the
    // current line.
    if (head->isRoot()) {
        row.push_back(head);
    } else {
        for (BaseNode* n = leftmostSibling(head); n; n = n->getRight())
            row.push_back(n);
        // For fewer, the scan runs right to left, so "passed" means the members on the left.
        if (!larger)
            std::reverse(row.begin(), row.end());
    }
    BaseNode* chosen = head;
    long long bound = larger ? INT_MAX : INT_MIN;
    bool passed = false;
    for (BaseNode* member : row) {
        if (member == head) {
            passed = true;
            continue;
        }
        const long long moves = document_.movesBelow(member->down);
        // The choice narrows to the nearest size beyond own. An equal-sized member after head
        // takes the choice and sets bound to own, which blocks the remaining sizes. Example,
        // larger with sizes 3,[5],7,6: 7 is chosen, then replaced by 6. With no match the line of
        // head itself is chosen.
        if ((moves == own && passed) || (larger && own < moves && moves < bound)
            || (!larger && bound < moves && moves < own)) {
            chosen = member;
            bound = moves;
        }
    }
    moveAlongPath(lastPieceOfMove(firstMoveOf(chosen)));
}

void DocumentNavigation::goToLargerSibling()
{
    goToSiblingBySize(true);
}
void DocumentNavigation::goToFewerSibling()
{
    goToSiblingBySize(false);
}

void DocumentNavigation::registerCommands(DocumentCommands& commands)
{
    using namespace CommandId;
    auto back = [this] { return canGoBack(); };
    auto forward = [this] { return canGoForward(); };
    commands.add(
        kFirstMove, [this] { goToFirstMove(); }, back);
    commands.add(
        kLastMove, [this] { goToLastMove(); }, forward);
    commands.add(
        kMoveUp, [this] { moveUp(); }, back);
    commands.add(
        kMoveDown, [this] { moveDown(); }, forward);
    commands.add(
        kPreviousMoveLastPiece, [this] { goToPreviousMoveLastPiece(); }, back);
    commands.add(
        kNextMoveLastPiece, [this] { goToNextMoveLastPiece(); }, forward);
    commands.add(
        kPreviousPiece, [this] { goToPreviousPiece(); }, back);
    commands.add(
        kNextPiece, [this] { goToNextPiece(); }, forward);
    commands.add(
        kRightSibling, [this] { goToRightSibling(); }, [this] { return canGoToRightSibling(); });
    commands.add(
        kLeftSibling, [this] { goToLeftSibling(); }, [this] { return canGoToLeftSibling(); });
    commands.add(
        kLargestChild, [this] { goToLargestChild(); }, forward);
    // Always enabled; where there is no other sibling it lands back on the current variation.
    commands.add(
        kLargerSibling, [this] { goToLargerSibling(); }, [] { return true; });
    commands.add(
        kFewerSibling, [this] { goToFewerSibling(); }, [] { return true; });
}
