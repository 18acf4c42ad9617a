/*
 * Implements the document: one tree and its current node, the file it came from, node marks,
 * backups and status panes. The constructor makes the root current, then creates the navigation,
 * editing and search helpers, each pointing back at the document, and gathers all their commands
 * into one table. Opening a file runs clearForOpening, then load and readGame, then finishOpening;
 * newDocument and openRecordText repeat that shape by hand. Every question, status text and view
 * update goes through the optional host; without one, questions get fallback answers and updates
 * are dropped.
 */
#include "document/CBaseEditorDoc.h"

#include "base/BackgroundFileWriter.h"
#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "document/CommandIds.h"
#include "document/DocumentEditor.h"
#include "document/DocumentNavigation.h"
#include "document/DocumentObserver.h"
#include "document/DocumentSearch.h"
#include "record/BaseParser.h"
#include "record/BaseSerializer.h"
#include "record/RecordCollection.h"
#include "record/TagTable.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The 64-byte buffer truncates longer output, and snprintf keeps it null-terminated.
std::string formatPane(const char* format, long long value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The reader's log in a few lines for a message box: a line repeated many
// times is shown once with its count, and only the first kSummaryLines
// different lines are listed.
constexpr std::size_t kSummaryLines = 8;

// Splits the log on '\n', skips empty lines and counts repeats in first-seen order. For
// "a\na\nb\n" the result is "a (2 times)\nb\n" plus the console footer. An empty or blank log
// gives an empty string with no footer.
std::string summarizeLog(const std::string& log)
{
    std::vector<std::pair<std::string, int>> lines;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(start, end - start);
        // Moves past the newline; for a last line without one, end equals the size and the loop
        // ends.
        start = end + 1;
        if (line.empty())
            continue;
        auto seen = std::find_if(
            lines.begin(), lines.end(), [&](const auto& entry) { return entry.first == line; });
        if (seen != lines.end())
            ++seen->second;
        else
            lines.emplace_back(std::move(line), 1);
    }
    std::string summary;
    for (std::size_t i = 0; i < lines.size() && i < kSummaryLines; ++i) {
        summary += lines[i].first;
        if (lines[i].second > 1)
            summary += " (" + std::to_string(lines[i].second) + " times)";
        summary += '\n';
    }
    // With 10 distinct lines, 8 are listed, followed by "... and 2 other messages."
    if (lines.size() > kSummaryLines)
        summary += "... and " + std::to_string(lines.size() - kSummaryLines) + " other messages.\n";
    if (!summary.empty())
        summary += "The reader's full log is in the console.\n";
    return summary;
}

} // namespace

// Keeps the folder and inserts "_backup" between stem and extension: games/a.sgf becomes
// games/a_backup.sgf, and a name without an extension such as notes becomes notes_backup.
fs::path backupFileName(const fs::path& file)
{
    fs::path name = file.filename();
    fs::path backup = name.stem();
    backup += "_backup";
    backup += name.extension();
    return file.parent_path() / backup;
}

// Member order matters: root_ is built before current_ takes its address, and the helpers are
// created afterwards, so they receive a document whose root and current node are already set.
CBaseEditorDoc::CBaseEditorDoc(BaseParser& parser, BaseSerializer& serializer)
    : parser_(parser)
    , serializer_(serializer)
    , root_(createRoot())
    , current_(root_.get())
    , navigation_(std::make_unique<DocumentNavigation>(*this))
    , editor_(std::make_unique<DocumentEditor>(*this))
    , search_(std::make_unique<DocumentSearch>(*this))
    , backupWriter_(std::make_unique<BackgroundFileWriter>())
{
    addNodeDeletionObserver(this);
    // The document's own commands go into commands_ first, then those of navigation, editor and
    // search, all in that single table.
    registerCommands();
    navigation_->registerCommands(commands_);
    editor_->registerCommands(commands_);
    search_->registerCommands(commands_);
}

CBaseEditorDoc::~CBaseEditorDoc()
{
    flushAllTags();
    // The tree goes while the document is whole: observers told about its
    // nodes may still ask the document (its code page, its current node).
    root_.reset();
    // Unregistered only after the tree is gone, so deletions reported during the reset still reach
    // nodeDeleted.
    removeNodeDeletionObserver(this);
}

// Attaching a host pushes the title, the mode pane, the node panes and any backup interval set
// earlier, so a host attached late shows the same state. A null host only detaches.
void CBaseEditorDoc::setHost(DocumentHost* host)
{
    host_ = host;
    if (host_) {
        updateTitle();
        setStatus(StatusBar::Basic, 2, editMode_ ? "Mode: Edit" : "Mode: Read Only");
        writeStatus();
        if (backupInterval_ > 0)
            host_->setBackupTimer(backupInterval_);
    }
}

// Without a host, Ok buttons answer Ok, YesNo answers No and anything else answers Cancel. So
// saveModified without a host returns false, and save without a file name fails.
MessageAnswer CBaseEditorDoc::ask(
    const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon icon) const
{
    if (host_)
        return host_->ask(caption, text, buttons, icon);
    return buttons == MessageButtons::Ok   ? MessageAnswer::Ok
        : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                           : MessageAnswer::Cancel;
}

MessageAnswer CBaseEditorDoc::askWithDefault(const std::string& caption, const std::string& text,
    MessageButtons buttons, MessageIcon icon, MessageAnswer defaultAnswer) const
{
    // Without a host the default answer is ignored, and ask's fallback is used instead.
    if (host_)
        return host_->askWithDefault(caption, text, buttons, icon, defaultAnswer);
    return ask(caption, text, buttons, icon);
}

void CBaseEditorDoc::beep() const
{
    if (host_)
        host_->beep();
}

void CBaseEditorDoc::setStatus(StatusBar bar, int pane, const std::string& text) const
{
    if (host_)
        host_->setStatusPane(bar, pane, text);
}

void CBaseEditorDoc::notify(const UpdateHint& hint)
{
    // Hint kinds that can change which moves lie below a node clear moveCounts_ before the views
    // see the hint. A view calling movesBelow while it redraws therefore recounts.
    if (hint.kind == kUpdateSubtreeChanging || hint.kind == kUpdateNodeAdded
        || hint.kind == kUpdateSubtreeReplaced || hint.kind == kUpdateTreeChanged
        || hint.kind == kUpdateDocumentOpened)
        moveCounts_.clear();
    if (host_)
        host_->notifyViews(hint);
}

void CBaseEditorDoc::recordChanged(const UpdateHint& hint)
{
    setModified(true);
    notify(hint);
}

void CBaseEditorDoc::nodeDeleted(const BaseNode* node)
{
    // Counts are dropped on any deletion. A mark slot holding the node is emptied, and a deleted
    // current node falls back to the root without telling the views.
    moveCounts_.clear();
    for (BaseNode*& slot : marks_)
        if (slot == node)
            slot = nullptr;
    if (current_ == node)
        current_ = root();
    navigation_->forget(node);
}

// --- current node ---

void CBaseEditorDoc::goToNode(BaseNode* node, bool refreshViews, bool treeChanged)
{
    // A null node means the root. The move path is updated before the panes, host and observer
    // hear of the change, so they all see the new path. kUpdateAll goes out before
    // kUpdateTreeChanged.
    current_ = node ? node : root();
    navigation_->updateMovePath(current_);
    writeStatus();
    if (refreshViews)
        notify(UpdateHint {kUpdateAll});
    if (treeChanged)
        notify(UpdateHint {kUpdateTreeChanged});
    if (host_)
        host_->currentNodeChanged(current_);
    if (observer_)
        observer_->currentNodeChanged(current_, refreshViews);
}

// Fills panes 3 to 7 for the current node: move number and job-mark count, the moves below, the
// branch position and the mark slot.
void CBaseEditorDoc::writeStatus()
{
    if (!host_)
        return;
    const BaseNode* move = current_->isMove() ? current_ : nearestMoveAbove(current_);
    // When no move is found, m is null: both move panes show 0, and the moves are counted below
    // the root.
    const auto* m = static_cast<const MoveNode*>(move);
    setStatus(StatusBar::Basic, 5, formatPane("Move#: %lld", m ? m->moveNumber : 0));
    setStatus(StatusBar::Basic, 7, formatPane("Current Jobs#: %lld", m ? m->jobMarkCount : 0));
    setStatus(StatusBar::Basic, 4, formatPane("Node#: %lld", movesBelow(m ? move : root())));

    BaseNode* head = current_->isBranch() ? current_ : nearestBranchAbove(current_);
    // Counts the head plus every left sibling: a head with two siblings to its left shows as 3/n.
    int position = 1;
    for (BaseNode* n = head->getLeft(); n; n = n->getLeft())
        ++position;
    char branch[64];
    std::snprintf(branch, sizeof branch, "Branch#: %d/%d", position, countSiblings(head));
    setStatus(StatusBar::Basic, 3, branch);

    std::string hotkey = "Hotkey#: None";
    // Only the lowest slot holding the current node is shown.
    for (int k = 0; k < 10; ++k) {
        if (marks_[static_cast<std::size_t>(k)] == current_) {
            hotkey = formatPane("Hotkey#: %lld", k);
            break;
        }
    }
    setStatus(StatusBar::Basic, 6, hotkey);
}

// --- files ---

std::string CBaseEditorDoc::title() const
{
    std::string name = filePath_.empty() ? std::string("Untitled") : filePath_.filename().string();
    // A modified record gets " *" appended: a changed new record reads "Untitled *".
    return modified_ ? name + " *" : name;
}

fs::path CBaseEditorDoc::suggestedSavePath() const
{
    return filePath_.empty() ? fs::path("Untitled.sgf") : filePath_;
}

void CBaseEditorDoc::updateTitle()
{
    if (host_)
        host_->setTitle(title());
}

void CBaseEditorDoc::setModified(bool modified)
{
    // Any call with true marks the backup stale, even when the document is already modified, so
    // each change leads to a new backup. Only a switch from modified to unmodified clears the
    // flag, and only a real change of state retitles.
    if (modified)
        backupDirty_ = true;
    if (modified == modified_)
        return;
    modified_ = modified;
    backupDirty_ = modified;
    updateTitle();
}

void CBaseEditorDoc::setEditMode(bool editMode)
{
    editMode_ = editMode;
    setStatus(StatusBar::Basic, 2, editMode_ ? "Mode: Edit" : "Mode: Read Only");
    // Views redraw fully because what they allow depends on the mode.
    notify(UpdateHint {kUpdateAll});
}

void CBaseEditorDoc::deleteContents()
{
    // The observer is told before anything is removed, so it still sees the old tree. The current
    // node is reset only after the tree is cleared.
    if (observer_)
        observer_->contentsDeleting();
    flushAllTags();
    clearTree(root());
    navigation_->clear();
    current_ = root();
    moveCounts_.clear();
}

BaseNode* CBaseEditorDoc::startingNode() const
{
    // Walks down the first line from the root's first child. It stops on a branch, on the node
    // just above one, or at the end. For root→A→B→C with C a branch, it returns B; with an empty
    // tree, it returns the root.
    BaseNode* node = root()->down;
    if (!node)
        return root();
    while (!node->isBranch() && node->down && !node->down->isBranch())
        node = node->down;
    return node;
}

bool CBaseEditorDoc::saveModified()
{
    if (!modified_)
        return true;
    std::string name = filePath_.empty() ? std::string("Untitled") : filePath_.filename().string();
    switch (
        ask("Editor", "Save changes to " + name + "?", MessageButtons::YesNoCancel, MessageIcon::Question)) {
    case MessageAnswer::Yes:
        // Yes returns save's own result, so a failed or cancelled save also stops the caller.
        return save();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

bool CBaseEditorDoc::load(const fs::path& path)
{
    std::string error;
    auto text = readWholeFile(path, &error);
    if (!text) {
        ask("Open", "The record could not be opened: " + error + ".", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // The whole file is kept as a collection and game 0 is read. readGame drops the collection
    // again when the file holds a single game.
    collection_ = std::make_unique<RecordCollection>(std::move(*text));
    readGame(path, 0);
    return true;
}

void CBaseEditorDoc::readGame(const fs::path& path, std::size_t index)
{
    gameIndex_ = index;
    // The parser fills the root that clearForOpening already emptied. codePage_ is taken even when
    // parsing failed.
    bool parsed = parser_.parseSgf(collection_->game(index), root());
    codePage_ = parser_.codePage();
    if (!parsed)
        debugConsole() << "parse failed : " << parser_.log() << "\r\n";
    // Set both for a failed parse and for a parse that stopped early. Either way, save later asks
    // before writing over the file.
    partialRead_ = !parsed || parser_.partial();
    if (partialRead_) {
        if (parsed)
            debugConsole() << parser_.log() << "\r\n";
        // For the second game of a three-game games.sgf, this reads "game 2 of games.sgf".
        const std::string part = collection_->size() > 1
            ? "game " + std::to_string(index + 1) + " of " + path.filename().string()
            : path.filename().string();
        ask("Open",
            "Only part of " + part
                + " could be read; the rest of the file is not shown.\n\n"
                  "Saving will not replace the file with this part unless you confirm it.\n\n"
                + parser_.errorText() + (parser_.errorText().empty() ? "" : "\n")
                + summarizeLog(parser_.log()),
            MessageButtons::Ok, MessageIcon::Warning);
    }
    // A file of one game is written as the tree alone; only a collection
    // keeps its text, for the games not shown.
    if (collection_->size() <= 1)
        collection_.reset();
}

bool CBaseEditorDoc::openDocument(const fs::path& requested)
{
    if (!saveModified())
        return false;
    // A copy: the argument may be the document's own file name (reload),
    // which clearing empties.
    const fs::path path = requested;
    // On a failed load the file name stays cleared. finishOpening still runs, so the views and the
    // observer see the empty, untitled tree.
    clearForOpening();
    const bool loaded = load(path);
    if (loaded)
        filePath_ = path;
    finishOpening(loaded);
    return loaded;
}

bool CBaseEditorDoc::selectGame(std::size_t index)
{
    // Refuses a missing collection, an out-of-range index or the game already shown before asking
    // to save.
    if (!collection_ || index >= collection_->size() || index == gameIndex_ || !saveModified())
        return false;
    // Saving may have changed the collection; it still holds the same games.
    auto collection = std::move(collection_);
    const fs::path path = filePath_;
    clearForOpening();
    collection_ = std::move(collection);
    filePath_ = path;
    readGame(path, index);
    finishOpening(true);
    return true;
}

void CBaseEditorDoc::clearForOpening()
{
    setModified(false);
    // Edit mode is switched off before the views are told, so a file that is read opens read-only.
    setEditMode(false);
    flushAllTags();
    notify(UpdateHint {kUpdateFileOpening});
    notify(UpdateHint {kUpdateDocumentOpened});
    deleteContents();
    filePath_.clear();
    partialRead_ = false;
    collection_.reset();
    gameIndex_ = 0;
}

void CBaseEditorDoc::finishOpening(bool opened)
{
    treeLoaded();
    if (observer_)
        observer_->treeLoaded(opened);
    goToNode(startingNode(), true, true);
    // Cleared after goToNode, so a freshly read tree is not backed up until it changes.
    backupDirty_ = false;
    updateTitle();
}

// Mirrors opening by hand, but leaves edit mode on and the code page at UTF-8.
// kUpdateDocumentOpened comes only after the views have moved to the starting node.
bool CBaseEditorDoc::newDocument()
{
    if (!saveModified())
        return false;
    flushAllTags();
    deleteContents();
    filePath_.clear();
    partialRead_ = false;
    collection_.reset();
    gameIndex_ = 0;
    codePage_ = CodePage::Utf8;
    setTagCodePage(codePage_);
    setModified(false);
    treeLoaded();
    if (observer_)
        observer_->treeLoaded(false);
    setEditMode(true);
    goToNode(startingNode(), true, true);
    backupDirty_ = false;
    notify(UpdateHint {kUpdateDocumentOpened});
    updateTitle();
    return true;
}

bool CBaseEditorDoc::openRecordText(const std::string& text)
{
    if (!newDocument())
        return false;
    // newDocument has already emptied the tree. A failed or partial parse is emptied again, and
    // the call returns false with an empty, untitled, unmodified document.
    const bool parsed = parser_.parseSgf(text, root()) && !parser_.partial();
    if (!parsed) {
        debugConsole() << "The record could not be read: " << parser_.errorText() << "\r\n";
        deleteContents();
    }
    codePage_ = parsed ? parser_.codePage() : CodePage::Utf8;
    setTagCodePage(codePage_);
    treeLoaded();
    if (observer_)
        observer_->treeLoaded(false);
    goToNode(startingNode(), true, true);
    notify(UpdateHint {kUpdateDocumentOpened});
    return parsed;
}

bool CBaseEditorDoc::reload()
{
    if (filePath_.empty())
        return false;
    if (modified_
        && ask("Editor", "Discard the changes and read " + filePath_.filename().string() + " again?",
               MessageButtons::YesNo, MessageIcon::Question)
            != MessageAnswer::Yes)
        return false;
    // Clearing the flag first keeps openDocument's saveModified from asking a second time.
    setModified(false);
    // Kept because opening resets the index to 0. selectGame does nothing when the file now holds
    // fewer games.
    const std::size_t game = gameIndex_;
    if (!openDocument(filePath_))
        return false;
    // The game shown stays shown, when the file still holds it.
    if (game > 0)
        selectGame(game);
    return true;
}

std::string CBaseEditorDoc::fileText()
{
    // The tags are told the document's code page before the tree is written.
    setTagCodePage(codePage_);
    std::string text = writeSgf(root(), serializer_);
    // In a collection only the game shown changes; every other byte of the
    // file stays as it was.
    if (collection_)
        text = collection_->withGame(gameIndex_, text);
    return text;
}

bool CBaseEditorDoc::writeTo(const fs::path& path, bool documentFile)
{
    std::string text = fileText();
    std::string error;
    // On failure the user is told, and nothing in the document changes.
    if (!writeFileAtomically(path, text, &error)) {
        ask("Save", "The record could not be saved: " + error, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // The games not shown are read from the document's file as it now is.
    if (collection_ && documentFile)
        collection_ = std::make_unique<RecordCollection>(std::move(text));
    return true;
}

bool CBaseEditorDoc::save()
{
    // Without a file name, one is asked from the host and saving goes through saveAs; a cancelled
    // choice returns false.
    if (filePath_.empty()) {
        auto chosen = host_ ? host_->chooseSaveFile(suggestedSavePath().string()) : std::nullopt;
        return chosen && saveAs(*chosen);
    }
    if (partialRead_
        && ask("Save",
               "Only part of " + filePath_.filename().string()
                   + " was read. Saving replaces the whole file with this part, and the rest is lost.\n\n"
                     "Save anyway?",
               MessageButtons::YesNo, MessageIcon::Warning)
            != MessageAnswer::Yes)
        return false;
    if (!writeTo(filePath_, true))
        return false;
    // Consent followed by a full write means the file now holds exactly this tree, so the partial
    // flag is cleared.
    partialRead_ = false;
    setModified(false);
    return true;
}

bool CBaseEditorDoc::saveAs(const fs::path& path)
{
    if (!writeTo(path, true))
        return false;
    // The new path becomes the document's file only after the write succeeded.
    filePath_ = path;
    partialRead_ = false;
    setModified(false);
    updateTitle();
    return true;
}

void CBaseEditorDoc::setBackupInterval(int seconds)
{
    if (seconds <= 0)
        return;
    backupInterval_ = seconds;
    if (host_)
        host_->setBackupTimer(seconds);
}

void CBaseEditorDoc::backupTick()
{
    // A failure from the previous run is reported first and marks the backup dirty again, so this
    // same tick retries it once the writer is idle.
    reportBackupOutcome();
    if (!backupDirty_ || filePath_.empty() || backupWriter_->busy())
        return;
    // The text is built on this thread before the writer starts. The flag is cleared right after,
    // so a change made while writing leads to another backup.
    backupWriter_->start(backupFileName(filePath_), fileText());
    backupDirty_ = false;
}

void CBaseEditorDoc::finishBackup()
{
    backupWriter_->wait();
    reportBackupOutcome();
}

void CBaseEditorDoc::reportBackupOutcome()
{
    const std::optional<BackgroundFileWriter::Outcome> outcome = backupWriter_->takeOutcome();
    // Nothing happens when no outcome is waiting or the write succeeded.
    if (!outcome || outcome->written)
        return;
    backupDirty_ = true;
    ask("Save", "The record could not be saved: " + outcome->error, MessageButtons::Ok, MessageIcon::Error);
}

void CBaseEditorDoc::toggleMark(int slot)
{
    // at() throws std::out_of_range for a slot outside 0..9. The same node may be kept in several
    // slots.
    BaseNode*& kept = marks_.at(static_cast<std::size_t>(slot));
    if (kept == current_) {
        kept = nullptr;
        debugConsole() << "Cancel markedNode " << slot << "\r\n";
    } else {
        kept = current_;
        debugConsole() << "Mark node " << slot << "\r\n";
    }
    writeStatus();
}

void CBaseEditorDoc::goToMark(int slot)
{
    BaseNode* kept = marks_.at(static_cast<std::size_t>(slot));
    if (!kept)
        return;
    // Views are refreshed as if the tree had changed.
    goToNode(kept, true, true);
    debugConsole() << "jumpToMarkedNode " << slot << "\r\n";
}

int CBaseEditorDoc::mergeTree(
    BaseNode* source, BaseNode* target, const BaseComparator& comparator, BaseMergeTagAndComment& policy)
{
    return editor_->mergeTree(source, target, comparator, policy);
}

// Each command pairs an action with a state callback. Edit mode is always enabled and shown
// checked while editing. Save is enabled when there are changes or no file name yet, and Reload
// only with a file.
void CBaseEditorDoc::registerCommands()
{
    using namespace CommandId;
    commands_.add(
        kEditMode, [this] { setEditMode(!editMode_); },
        [this] {
            return CommandState {true, editMode_};
        });
    commands_.add(
        kSave, [this] { save(); }, [this] { return modified_ || filePath_.empty(); });
    commands_.add(
        kSaveAs,
        [this] {
            if (auto path = host_ ? host_->chooseSaveFile(suggestedSavePath().string()) : std::nullopt)
                saveAs(*path);
        },
        [] { return true; });
    commands_.add(
        kReload, [this] { reload(); }, [this] { return !filePath_.empty(); });
    // Adds one set command and one go-to command per slot, numbered on from kSetMark0 and
    // kGoToMark0.
    for (int slot = 0; slot < kMarkSlots; ++slot) {
        commands_.add(
            kSetMark0 + slot, [this, slot] { toggleMark(slot); }, [] { return true; });
        commands_.add(
            kGoToMark0 + slot, [this, slot] { goToMark(slot); }, [] { return true; });
    }
}
