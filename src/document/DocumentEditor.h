#pragma once

#include "document/BaseMergeTagAndComment.h"
#include "document/TreeMerger.h"

#include <string_view>
#include <vector>

class CBaseEditorDoc;
class DocumentCommands;

// The commands that change the document's tree: deleting moves and
// variations, inserting and removing variation heads, pruning to the
// current line, clearing every comment or tag, and merging an imported
// tree. Each does nothing outside edit mode, and the ones that delete or
// rewrite nodes are refused (with a message) while job-level jobs run on
// the nodes they would touch. Also the comment of a node as a window edits
// it (tags go through TagEdit).
class DocumentEditor {
public:
    // document owns the editor and outlives it.
    explicit DocumentEditor(CBaseEditorDoc& document);

    // Deletes node with everything below it, and the variation head above
    // it when it opens a variation; a fork left with one variation
    // collapses. Without piecesOnly, all pieces of node's move go (the
    // consecutive moves above it with its move number). With ask, a node
    // with moves below it or a variation head asks first.
    void deleteMoves(BaseNode* node, bool piecesOnly, bool ask);
    // Puts a variation head between the current move and the move below it.
    void insertBranch();
    bool canInsertBranch() const;
    // Removes the current variation head when it has no siblings.
    void removeBranch();
    bool canRemoveBranch() const;
    // Deletes every variation that does not contain the current node.
    void pruneToCurrentLine();
    // Asks for a new file name, prunes and saves the rest under it; the
    // document continues under that name. Nothing changes when the user
    // cancels.
    void saveSubtreeAs();
    void deleteAllComments();
    void deleteAllTags();
    // Replaces node's comment (bytes in the record's code page); a change
    // marks the document modified and tells the views (kUpdateNodeEdited).
    void setComment(BaseNode* node, std::string_view comment);

    // See TreeMerger; refused (kRefused) outside edit mode.
    static constexpr int kRefused = 3;
    int mergeTree(
        BaseNode* source, BaseNode* target, const BaseComparator& comparator, BaseMergeTagAndComment& policy);

    // Adds the editing commands (document/CommandIds.h) to commands.
    void registerCommands(DocumentCommands& commands);

    // The message that refuses to delete nodes under running jobs.
    static const char* const kRunningJobsDeleteText;
    // The message that refuses to rewrite nodes under running jobs.
    static const char* const kRunningJobsChangeText;

private:
    // Removes node's subtree as the delete command does (without asking or
    // moving the current node); returns the node above what was removed.
    BaseNode* removeSubtree(BaseNode* node);
    // The variation heads pruning to node's line deletes, lowest fork
    // first, right-hand members before left-hand ones.
    static std::vector<BaseNode*> variationsOffLine(BaseNode* node);
    // The node the prune keeps and ends on.
    BaseNode* pruneStart() const;
    // Whether a job-level job runs on a node of node's subtree; if so tells the user.
    bool refusedForJobs(const BaseNode* node, const char* text) const;
    void prune(BaseNode* node, const std::vector<BaseNode*>& variations);

    CBaseEditorDoc& document_;
};

// Whether a job-level job runs on node or a node below it.
bool hasRunningJobs(const BaseNode* node);
