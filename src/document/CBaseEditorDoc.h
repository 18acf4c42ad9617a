#pragma once

#include "base/CodePage.h"
#include "document/DocumentCommands.h"
#include "document/DocumentHost.h"
#include "document/MoveCountCache.h"
#include "record/GameTree.h"
#include "record/RecordCollection.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class BackgroundFileWriter;
class BaseMergeTagAndComment;
class BaseParser;
class BaseSerializer;
class DocumentEditor;
class DocumentNavigation;
class DocumentObserver;
class DocumentSearch;

// The document: one game tree and its current node, the file the tree came
// from with its backups, the node marks and the status panes. Moving through
// the tree (DocumentNavigation), editing it (DocumentEditor) and searching it
// (DocumentSearch) live in classes of their own that the document owns. It
// lives as long as the program; New and Open empty and refill it.
// Everything it shows or asks goes through its DocumentHost.
class CBaseEditorDoc : public NodeDeletionObserver {
public:
    // parser and serializer are shared with the rest of the program and must
    // outlive the document.
    CBaseEditorDoc(BaseParser& parser, BaseSerializer& serializer);
    ~CBaseEditorDoc() override;
    CBaseEditorDoc(const CBaseEditorDoc&) = delete;
    CBaseEditorDoc& operator=(const CBaseEditorDoc&) = delete;

    void setHost(DocumentHost* host);
    DocumentHost* host() const { return host_; }
    // Not owned; null for none. It must stay alive while it is set.
    void setObserver(DocumentObserver* observer) { observer_ = observer; }

    BranchNode* root() const { return root_.get(); }
    BaseNode* current() const { return current_; }
    // The code page of the record's text (decided when it was read).
    CodePage codePage() const { return codePage_; }

    // The single way the current node changes: updates the move path and
    // the status panes, then notifies the views (kUpdateAll with
    // refreshViews, kUpdateTreeChanged with treeChanged).
    virtual void goToNode(BaseNode* node, bool refreshViews, bool treeChanged);

    // Files. Every route that opens or replaces the document first offers to
    // save a modified document (saveModified); false means the user
    // cancelled or the file could not be read (the document is then empty).
    bool openDocument(const std::filesystem::path& path);
    bool newDocument();
    // Replaces the document with the record in text (one kept elsewhere, as
    // a run log keeps its record) as a new, untitled record at its last
    // move. False when the user cancelled or the text is not a complete
    // record (the document is then empty).
    bool openRecordText(const std::string& text);
    // Saves under the file name, asking for one when there is none. A tree
    // read only in part is not written over its own file without the user's
    // consent.
    bool save();
    bool saveAs(const std::filesystem::path& path);
    // Asks "Save changes to ...?" when modified: true to go on (saved or
    // discarded), false when the user cancelled or the save failed.
    bool saveModified();
    // Reads the file again, dropping the tree's changes after asking.
    bool reload();
    const std::filesystem::path& filePath() const { return filePath_; }
    // The last open read only part of the file (of the game shown).
    bool partialRead() const { return partialRead_; }

    // A file may hold several games (a collection). The document shows one
    // of them; saving writes it back in its place and leaves every other
    // byte of the file as it was. A file of one game has a count of 1.
    std::size_t gameCount() const { return collection_ ? collection_->size() : 1; }
    std::size_t currentGame() const { return gameIndex_; }
    // Shows another game of the collection, after offering to save the one
    // shown (saveModified); false when cancelled or there is no such game.
    bool selectGame(std::size_t index);
    std::string title() const;
    // The file Save As proposes: the record's own file, or "Untitled.sgf"
    // for a record that has none.
    std::filesystem::path suggestedSavePath() const;

    bool isModified() const { return modified_; }
    virtual void setModified(bool modified);
    void setBackupDirty(bool dirty) { backupDirty_ = dirty; }
    bool isBackupDirty() const { return backupDirty_; }

    // Automatic backup: the interval from the settings at start and from the
    // options dialog; seconds <= 0 changes nothing.
    void setBackupInterval(int seconds);
    int backupInterval() const { return backupInterval_; }
    // Called by the host's timer: starts writing the backup file when the
    // record changed since the last one and no backup is being written. The
    // file is written on a thread of its own; a failure is reported (and the
    // backup tried again) at the next tick.
    void backupTick();
    // Waits for the backup being written and reports its failure.
    void finishBackup();

    bool editMode() const { return editMode_; }
    void setEditMode(bool editMode);

    // Node marks 0..9; a slot is cleared when its node is deleted.
    BaseNode* mark(int slot) const { return marks_.at(static_cast<std::size_t>(slot)); }
    void setMark(int slot, BaseNode* node) { marks_.at(static_cast<std::size_t>(slot)) = node; }
    // Keeps the current node in the slot, or clears the slot when it
    // already holds it; tells the debug console.
    void toggleMark(int slot);
    // Goes to the node kept in the slot, if any.
    void goToMark(int slot);

    // The move path and the navigation commands, the editing commands and
    // the searches.
    DocumentNavigation& navigation() { return *navigation_; }
    const DocumentNavigation& navigation() const { return *navigation_; }
    DocumentEditor& editor() { return *editor_; }
    DocumentSearch& search() { return *search_; }
    const DocumentSearch& search() const { return *search_; }
    // Merges the tree below source (another tree, e.g. an imported record)
    // into the tree below target; see TreeMerger for the results. Refused
    // outside edit mode.
    int mergeTree(
        BaseNode* source, BaseNode* target, const BaseComparator& comparator, BaseMergeTagAndComment& policy);

    // Questions and messages to the user, through the host. Without a host
    // every question gets its safe answer (No or Cancel).
    MessageAnswer ask(const std::string& caption, const std::string& text, MessageButtons buttons,
        MessageIcon icon = MessageIcon::None) const;
    MessageAnswer askWithDefault(const std::string& caption, const std::string& text, MessageButtons buttons,
        MessageIcon icon, MessageAnswer defaultAnswer) const;
    void beep() const;

    // The commands of this document by number; see CommandIds.h.
    const DocumentCommands& commands() const { return commands_; }
    CommandState commandState(int id) const { return commands_.state(id); }
    bool executeCommand(int id) { return commands_.execute(id); }

    // Tells the views; also drops cached counts when the tree changes.
    void notify(const UpdateHint& hint);
    // The record changed: marks the document modified and tells the views
    // with hint. The operations through which windows change the record
    // (DocumentEditor::setComment, TagEdit, setBoardSize) end here.
    void recordChanged(const UpdateHint& hint);
    // The moves in a node's subtree, cached while the tree does not change.
    long long movesBelow(const BaseNode* node) { return moveCounts_.count(node); }

    // NodeDeletionObserver: drops every reference to a node going away.
    void nodeDeleted(const BaseNode* node) override;

protected:
    // Empties the tree and the move path.
    virtual void deleteContents();
    // Called after a tree was read or created, before the starting node is chosen.
    virtual void treeLoaded() { }
    // Writes the node-related status panes.
    virtual void writeStatus();
    void setStatus(StatusBar bar, int pane, const std::string& text) const;
    DocumentCommands& mutableCommands() { return commands_; }
    BaseParser& parser() { return parser_; }
    BaseSerializer& serializer() { return serializer_; }

private:
    bool load(const std::filesystem::path& path);
    // Reads game index of the collection into the tree; a collection of one
    // game is dropped afterwards.
    void readGame(const std::filesystem::path& path, std::size_t index);
    // The steps before and after a record is read into the emptied document.
    void clearForOpening();
    void finishOpening(bool opened);
    // documentFile: path is the document's own file (not a backup), whose
    // text now holds the games not shown.
    bool writeTo(const std::filesystem::path& path, bool documentFile);
    // The text of the file: the record, within its collection when it has one.
    std::string fileText();
    void reportBackupOutcome();
    BaseNode* startingNode() const;
    void registerCommands();
    void updateTitle();

    BaseParser& parser_;
    BaseSerializer& serializer_;
    DocumentHost* host_ = nullptr;
    DocumentObserver* observer_ = nullptr;
    bool editMode_ = true;
    bool backupDirty_ = false;
    bool modified_ = false;
    bool partialRead_ = false;
    TreeRoot root_;
    BaseNode* current_;
    std::array<BaseNode*, 10> marks_ {};
    std::filesystem::path filePath_;
    // The file's text while it holds more than one game.
    std::unique_ptr<RecordCollection> collection_;
    std::size_t gameIndex_ = 0;
    CodePage codePage_ = CodePage::Utf8;
    int backupInterval_ = 0;
    MoveCountCache moveCounts_;
    DocumentCommands commands_;
    std::unique_ptr<DocumentNavigation> navigation_;
    std::unique_ptr<DocumentEditor> editor_;
    std::unique_ptr<DocumentSearch> search_;
    std::unique_ptr<BackgroundFileWriter> backupWriter_;
};

// The backup file of a record: "_backup" before the extension of the file
// name (any case), or after the name when it has none.
std::filesystem::path backupFileName(const std::filesystem::path& file);
