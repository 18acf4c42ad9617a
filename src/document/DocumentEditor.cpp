/*
 * Carries out the tree-changing commands on a CBaseEditorDoc. Most of them check edit mode and may
 * ask the user through the document. They then unlink or rewrite nodes and tell the views with
 * UpdateHint notices before and after structural changes, move the current node and mark the
 * document modified. Deleting, pruning and clearing all comments or tags stop with a message when
 * hasRunningJobs finds job marks on the node they start from. removeSubtree is the deletion step
 * shared by the delete command and pruning, and registerCommands binds the public methods to
 * command numbers with their enabled checks.
 */
#include "document/DocumentEditor.h"

#include "document/CBaseEditorDoc.h"
#include "document/CommandIds.h"
#include "document/DocumentCommands.h"
#include "document/Preorder.h"
#include "record/GameTree.h"
#include "record/TagTable.h"

const char* const DocumentEditor::kRunningJobsDeleteText
    = "You cannot delete a subtree that contains nodes with tags of current running Job-level algorithms.";
const char* const DocumentEditor::kRunningJobsChangeText
    = "You cannot change the tree while job-level jobs are running on it.";

bool hasRunningJobs(const BaseNode* node)
{
    // Either the node's own jobMark or a positive jobMarkCount makes it count as busy.
    return node->jobMark || node->jobMarkCount > 0;
}

DocumentEditor::DocumentEditor(CBaseEditorDoc& document)
    : document_(document)
{
}

bool DocumentEditor::refusedForJobs(const BaseNode* node, const char* text) const
{
    if (!hasRunningJobs(node))
        return false;
    // The answer is not used: showing the message is the whole refusal, and the caller stops.
    document_.ask("Illegal", text, MessageButtons::Ok, MessageIcon::Error);
    return true;
}

BaseNode* DocumentEditor::removeSubtree(BaseNode* node)
{
    BaseNode* target = node;
    BaseNode* above = node->up;
    // The first move of a variation takes its head along.
    if (node->isMove() && above->isBranch() && !above->isRoot()) {
        target = above;
        above = above->up;
    }
    // Computed before deleteNode changes the fork. With exactly two members, removing target
    // leaves one. The notices then cover above and, afterwards, the line now under above->down,
    // rather than only target.
    const bool collapses = target->isBranch() && countSiblings(target) == 2;
    // A previous piece of the same move keeps the comment of the piece.
    if (!target->comment.empty() && sameMove(above, target)) {
        // Texts are joined with a newline only when above already has one: "a" and "b" become
        // "a\nb", while an empty above just takes "b".
        if (!above->comment.empty())
            above->comment += "\n";
        above->comment += target->comment.view();
    }
    // The changing notice goes out while target is still linked into the tree.
    document_.notify(UpdateHint {kUpdateSubtreeChanging, collapses ? above : target});
    deleteNode(target, false);
    if (collapses)
        document_.notify(UpdateHint {kUpdateSubtreeReplaced, above->down});
    return above;
}

void DocumentEditor::deleteMoves(BaseNode* node, bool piecesOnly, bool ask)
{
    // The root is never deleted, and outside edit mode the call does nothing.
    if (!node || node->isRoot() || !document_.editMode())
        return;
    if (ask) {
        // A variation head or a node with moves below asks first; a last node with nothing below
        // is deleted without a question.
        const char* question = node->isBranch() ? "Do you want to delete this branch?"
            : node->down                        ? "Do you want to delete sequence from this move?"
                                                : nullptr;
        if (question
            && document_.ask("Delete Move", question, MessageButtons::YesNo, MessageIcon::Question)
                != MessageAnswer::Yes)
            return;
    }
    // Widening to the first piece happens before the job check, so the check covers the node the
    // deletion really starts from.
    if (!piecesOnly)
        node = firstPieceOfMove(node);
    if (refusedForJobs(node, kRunningJobsDeleteText))
        return;
    BaseNode* above = removeSubtree(node);
    // The current node becomes the node just above what was removed.
    document_.goToNode(above, true, true);
    document_.setModified(true);
}

bool DocumentEditor::canInsertBranch() const
{
    const BaseNode* current = document_.current();
    // Requires a move with a node below it that is not already a variation head, so no fork exists
    // there yet.
    return document_.editMode() && !current->isBranch() && current->down && !current->down->isBranch();
}

void DocumentEditor::insertBranch()
{
    if (!canInsertBranch())
        return;
    BaseNode* current = document_.current();
    // Read before insertBranchBelow, because afterwards current->down is the new head; the user
    // lands on the old next move, now below the head.
    BaseNode* below = current->down;
    insertBranchBelow(current);
    document_.notify(UpdateHint {kUpdateNodeAdded, current});
    document_.goToNode(below, true, true);
    document_.setModified(true);
}

bool DocumentEditor::canRemoveBranch() const
{
    const BaseNode* current = document_.current();
    // Only a non-root head that is alone at its fork can be removed without dropping other
    // variations.
    return document_.editMode() && current->isBranch() && !current->isRoot() && countSiblings(current) == 1;
}

void DocumentEditor::removeBranch()
{
    if (!canRemoveBranch())
        return;
    BaseNode* head = document_.current();
    BaseNode* up = head->up;
    BaseNode* below = head->down;
    document_.notify(UpdateHint {kUpdateSubtreeChanging, head});
    // What the user wrote on the head stays with the line.
    handOverAnnotations(head, below ? below : up);
    // The line is cut from head before head is unlinked, then hung directly under up.
    head->setDownRaw(nullptr);
    unlinkNode(head, false);
    up->setDown(below);
    // setDown links below itself. The loop repoints the up link of below's right-hand members,
    // which exist when the line begins with another fork.
    for (BaseNode* member = below ? below->getRight() : nullptr; member; member = member->getRight())
        member->setUpRaw(up);
    document_.notify(UpdateHint {kUpdateSubtreeReplaced, below});
    document_.goToNode(up, true, true);
    document_.setModified(true);
}

std::vector<BaseNode*> DocumentEditor::variationsOffLine(BaseNode* node)
{
    std::vector<BaseNode*> variations;
    // Walks from node to the root. At every non-root head it collects the other members of that
    // fork. For node under H2 in a fork H1,H2,H3, this yields H3 then H1, then the forks higher
    // up.
    for (BaseNode* n = node; n; n = n->up) {
        if (!n->isBranch() || n->isRoot())
            continue;
        for (BaseNode* right = n->getRight(); right; right = right->getRight())
            variations.push_back(right);
        for (BaseNode* left = n->getLeft(); left; left = left->getLeft())
            variations.push_back(left);
    }
    return variations;
}

BaseNode* DocumentEditor::pruneStart() const
{
    BaseNode* node = document_.current();
    // On a non-root head, pruning keeps and ends on the first move of its line when that line has
    // one.
    if (node->isBranch() && !node->isRoot())
        if (MoveNode* first = nearestMoveBelow(node))
            return first;
    return node;
}

void DocumentEditor::prune(BaseNode* node, const std::vector<BaseNode*>& variations)
{
    // The kept line's moves all survive, but a head on it goes when its
    // fork collapses: an empty variation ends on the move above it.
    BaseNode* end = node;
    if (end->isBranch() && countSiblings(end) > 1) {
        MoveNode* above = nearestMoveAbove(end);
        // With no move above, the prune ends on the root.
        end = above ? static_cast<BaseNode*>(above) : document_.root();
    }
    // Lowest forks go first, and each removal may collapse its fork on the way.
    for (BaseNode* variation : variations)
        removeSubtree(variation);
    document_.goToNode(end, true, true);
    // Nothing removed leaves the modified flag as it was.
    if (!variations.empty())
        document_.setModified(true);
}

void DocumentEditor::pruneToCurrentLine()
{
    BaseNode* node = pruneStart();
    // At the root every line is current, so there is nothing to prune.
    if (!document_.editMode() || node->isRoot())
        return;
    const std::vector<BaseNode*> variations = variationsOffLine(node);
    // Every variation is checked before any is removed, so a refusal leaves the whole tree as it
    // was.
    for (BaseNode* variation : variations)
        if (refusedForJobs(variation, kRunningJobsDeleteText))
            return;
    prune(node, variations);
}

void DocumentEditor::saveSubtreeAs()
{
    BaseNode* node = pruneStart();
    if (!document_.editMode())
        return;
    // From the root nothing is pruned, but the file is still asked for and saved.
    const std::vector<BaseNode*> variations
        = node->isRoot() ? std::vector<BaseNode*> {} : variationsOffLine(node);
    for (BaseNode* variation : variations)
        if (refusedForJobs(variation, kRunningJobsDeleteText))
            return;
    DocumentHost* host = document_.host();
    // Without a host no dialog can appear, and that is handled like a cancel.
    const auto path = host ? host->chooseSaveFile(document_.suggestedSavePath().string()) : std::nullopt;
    if (!path)
        return;
    // Pruning waits until a path is chosen, so a cancel leaves the tree untouched.
    if (!node->isRoot())
        prune(node, variations);
    document_.saveAs(*path);
}

void DocumentEditor::deleteAllComments()
{
    BranchNode* root = document_.root();
    if (!document_.editMode() || refusedForJobs(root, kRunningJobsChangeText))
        return;
    if (document_.ask("Delete All Comments", "Are you sure to delete all nodes' comment?",
            MessageButtons::YesNo, MessageIcon::Question)
        != MessageAnswer::Yes)
        return;
    // preorderNext from the root reaches every node of the tree.
    for (BaseNode* node = root; node; node = preorderNext(node))
        node->comment.clear();
    document_.setModified(true);
    document_.goToNode(document_.current(), true, false);
}

void DocumentEditor::deleteAllTags()
{
    BranchNode* root = document_.root();
    if (!document_.editMode() || refusedForJobs(root, kRunningJobsChangeText))
        return;
    if (document_.ask("Delete All Tags", "Are you sure to delete all nodes' tags?", MessageButtons::YesNo,
            MessageIcon::Question)
        != MessageAnswer::Yes)
        return;
    flushAllTags();
    for (BaseNode* node = root; node; node = preorderNext(node))
        node->tagText.clear();
    document_.setModified(true);
    document_.goToNode(document_.current(), true, false);
}

void DocumentEditor::registerCommands(DocumentCommands& commands)
{
    using namespace CommandId;
    auto editable = [this] { return document_.editMode(); };
    // The delete commands also need a current node other than the root.
    auto deletable = [this] { return document_.editMode() && !document_.current()->isRoot(); };
    commands.add(
        kDeletePiece, [this] { deleteMoves(document_.current(), true, true); }, deletable);
    commands.add(
        kDeleteMove, [this] { deleteMoves(document_.current(), false, true); }, deletable);
    commands.add(
        kInsertBranch, [this] { insertBranch(); }, [this] { return canInsertBranch(); });
    commands.add(
        kRemoveBranch, [this] { removeBranch(); }, [this] { return canRemoveBranch(); });
    commands.add(
        kPrune, [this] { pruneToCurrentLine(); }, editable);
    commands.add(
        kSaveSubtreeAs, [this] { saveSubtreeAs(); }, editable);
    commands.add(
        kDeleteAllComments, [this] { deleteAllComments(); }, editable);
    commands.add(
        kDeleteAllTags, [this] { deleteAllTags(); }, editable);
}

void DocumentEditor::setComment(BaseNode* node, std::string_view comment)
{
    // An unchanged comment sends no notice and leaves the document unmodified.
    if (node->comment.view() == comment)
        return;
    node->comment = comment;
    document_.recordChanged(UpdateHint {kUpdateNodeEdited, node});
}

int DocumentEditor::mergeTree(
    BaseNode* source, BaseNode* target, const BaseComparator& comparator, BaseMergeTagAndComment& policy)
{
    if (!document_.editMode())
        return kRefused;
    // The merger calls this for each parent it adds nodes under, so the views hear of every
    // insertion.
    TreeMerger merger(comparator, policy, [this](BaseNode* parent) {
        document_.notify(UpdateHint {kUpdateNodeAdded, parent});
    });
    const TreeMerger::Result result = merger.merge(source, target);
    // Only a completed merge marks the document modified and re-enters the current node; any other
    // result is passed back as it is.
    if (result == TreeMerger::kMerged) {
        document_.setModified(true);
        document_.goToNode(document_.current(), true, true);
    }
    return result;
}
