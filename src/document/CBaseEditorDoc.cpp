#include "document/CBaseEditorDoc.h"

#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "document/CommandIds.h"
#include "document/DocumentEditor.h"
#include "document/DocumentSearch.h"
#include "record/BaseParser.h"
#include "record/BaseSerializer.h"
#include "record/TagTable.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

std::string formatPane(const char* format, long long value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

BaseNode* leftmostSibling(BaseNode* node)
{
    while (node->getLeft())
        node = node->getLeft();
    return node;
}

// The first move of a variation head's line (its first move node below).
BaseNode* firstMoveOf(BaseNode* head)
{
    BaseNode* move = nearestMoveBelow(head);
    return move ? move : head;
}

} // namespace

fs::path backupFileName(const fs::path& file)
{
    fs::path name = file.filename();
    fs::path backup = name.stem();
    backup += "_backup";
    backup += name.extension();
    return file.parent_path() / backup;
}

CBaseEditorDoc::CBaseEditorDoc(BaseParser& parser, BaseSerializer& serializer)
    : parser_(parser)
    , serializer_(serializer)
    , root_(createRoot())
    , current_(root_.get())
    , editor_(std::make_unique<DocumentEditor>(*this))
    , search_(std::make_unique<DocumentSearch>(*this))
{
    addNodeDeletionObserver(this);
    registerCommands();
    registerEditingCommands();
}

CBaseEditorDoc::~CBaseEditorDoc()
{
    flushAllTags();
    // The tree goes while the document is whole: observers told about its
    // nodes may still ask the document (its code page, its current node).
    root_.reset();
    removeNodeDeletionObserver(this);
}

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
    moveCounts_.clear();
    for (BaseNode*& slot : marks_)
        if (slot == node)
            slot = nullptr;
    if (current_ == node)
        current_ = root();
    auto it = std::find(movePath_.begin(), movePath_.end(), node);
    if (it != movePath_.end()) {
        movePath_.erase(it, movePath_.end());
        pathIndex_ = std::min(pathIndex_, static_cast<int>(movePath_.size()) - 1);
    }
}

// --- current node and move path ---

void CBaseEditorDoc::goToNode(BaseNode* node, bool refreshViews, bool treeChanged)
{
    current_ = node ? node : root();
    updateMovePath(current_);
    writeStatus();
    if (refreshViews)
        notify(UpdateHint {kUpdateAll});
    if (treeChanged)
        notify(UpdateHint {kUpdateTreeChanged});
    if (host_)
        host_->currentNodeChanged(current_);
}

void CBaseEditorDoc::updateMovePath(BaseNode* node)
{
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
    if (movePath_.empty())
        rebuild(node->isMove() ? node : node->up);
    else if (node->isMove() && atIndex() != node)
        rebuild(node);
    else if (node->isBranch() && node->up != atIndex())
        rebuild(node->up);
}

void CBaseEditorDoc::appendToMovePath(MoveNode* p)
{
    movePath_.resize(static_cast<std::size_t>(pathIndex_ + 1));
    movePath_.push_back(p);
    ++pathIndex_;
}

void CBaseEditorDoc::followPathThrough(MoveNode* node)
{
    const auto next = static_cast<std::size_t>(pathIndex_ + 1);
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
    if (n != anchor)
        movePath_.clear();
    else
        movePath_.resize(next);
    movePath_.insert(movePath_.end(), steps.rbegin(), steps.rend());
    pathIndex_ = static_cast<int>(movePath_.size()) - 1;
    for (BaseNode* below = node->down; below; below = below->down)
        if (below->isMove())
            movePath_.push_back(static_cast<MoveNode*>(below));
}

void CBaseEditorDoc::moveAlongPath(BaseNode* target)
{
    if (!target)
        return;
    BaseNode* entry = target->isBranch() ? target->up : target;
    if (entry && entry->isMove()) {
        // Look next to the current position first: single steps are the rule.
        const int size = static_cast<int>(movePath_.size());
        int found = -1;
        for (int i : {pathIndex_ + 1, pathIndex_ - 1, pathIndex_})
            if (i >= 0 && i < size && movePath_[static_cast<std::size_t>(i)] == entry)
                found = i;
        for (int i = 0; found < 0 && i < size; ++i)
            if (movePath_[static_cast<std::size_t>(i)] == entry)
                found = i;
        if (found >= 0)
            pathIndex_ = found;
    }
    goToNode(target, true, true);
}

void CBaseEditorDoc::writeStatus()
{
    if (!host_)
        return;
    const BaseNode* move = current_->isMove() ? current_ : nearestMoveAbove(current_);
    const auto* m = static_cast<const MoveNode*>(move);
    setStatus(StatusBar::Basic, 5, formatPane("Move#: %lld", m ? m->moveNumber : 0));
    setStatus(StatusBar::Basic, 7, formatPane("Current Jobs#: %lld", m ? m->jobMarkCount : 0));
    setStatus(StatusBar::Basic, 4, formatPane("Node#: %lld", movesBelow(m ? move : root())));

    BaseNode* head = current_->isBranch() ? current_ : nearestBranchAbove(current_);
    int position = 1;
    for (BaseNode* n = head->getLeft(); n; n = n->getLeft())
        ++position;
    char branch[64];
    std::snprintf(branch, sizeof branch, "Branch#: %d/%d", position, countSiblings(head));
    setStatus(StatusBar::Basic, 3, branch);

    std::string hotkey = "Hotkey#: None";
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
    return modified_ ? name + " *" : name;
}

void CBaseEditorDoc::updateTitle()
{
    if (host_)
        host_->setTitle(title());
}

void CBaseEditorDoc::setModified(bool modified)
{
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
    notify(UpdateHint {kUpdateAll});
}

void CBaseEditorDoc::deleteContents()
{
    flushAllTags();
    clearTree(root());
    movePath_.clear();
    pathIndex_ = -1;
    current_ = root();
    moveCounts_.clear();
}

BaseNode* CBaseEditorDoc::startingNode() const
{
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
        return save();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

bool CBaseEditorDoc::load(const fs::path& path)
{
    auto text = readWholeFile(path);
    if (!text) {
        ask("Open", "Cannot open the file " + path.string() + ".", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    bool parsed = parser_.parseSgf(*text, root());
    codePage_ = parser_.codePage();
    if (!parsed)
        debugConsole() << "parse failed : " << parser_.log() << "\r\n";
    partialRead_ = !parsed || parser_.partial();
    if (partialRead_) {
        ask("Open",
            "Only part of " + path.filename().string()
                + " could be read; the rest of the file is not shown.\n\n"
                  "Saving will not replace the file with this part unless you confirm it.\n\n"
                + parser_.errorText() + (parser_.errorText().empty() ? "" : "\n") + parser_.log(),
            MessageButtons::Ok, MessageIcon::Warning);
    }
    return true;
}

bool CBaseEditorDoc::openDocument(const fs::path& path)
{
    if (!saveModified())
        return false;
    setModified(false);
    setEditMode(false);
    flushAllTags();
    notify(UpdateHint {kUpdateFileOpening});
    notify(UpdateHint {kUpdateDocumentOpened});
    deleteContents();
    filePath_.clear();
    partialRead_ = false;
    const bool loaded = load(path);
    if (loaded)
        filePath_ = path;
    treeLoaded();
    goToNode(startingNode(), true, true);
    backupDirty_ = false;
    updateTitle();
    return loaded;
}

bool CBaseEditorDoc::newDocument()
{
    if (!saveModified())
        return false;
    flushAllTags();
    deleteContents();
    filePath_.clear();
    partialRead_ = false;
    codePage_ = CodePage::Utf8;
    setTagCodePage(codePage_);
    setModified(false);
    treeLoaded();
    setEditMode(true);
    goToNode(startingNode(), true, true);
    backupDirty_ = false;
    notify(UpdateHint {kUpdateDocumentOpened});
    updateTitle();
    return true;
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
    setModified(false);
    return openDocument(filePath_);
}

bool CBaseEditorDoc::writeTo(const fs::path& path)
{
    setTagCodePage(codePage_);
    std::string error;
    if (!writeFileAtomically(path, writeSgf(root(), serializer_), &error)) {
        ask("Save", "The record could not be saved: " + error, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    return true;
}

bool CBaseEditorDoc::save()
{
    if (filePath_.empty()) {
        auto chosen = host_ ? host_->chooseSaveFile(title()) : std::nullopt;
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
    if (!writeTo(filePath_))
        return false;
    partialRead_ = false;
    setModified(false);
    return true;
}

bool CBaseEditorDoc::saveAs(const fs::path& path)
{
    if (!writeTo(path))
        return false;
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
    if (!backupDirty_ || filePath_.empty())
        return;
    if (writeTo(backupFileName(filePath_)))
        backupDirty_ = false;
}

// --- navigation ---

void CBaseEditorDoc::goToFirstMove()
{
    moveAlongPath(nearestMoveAbove(current_) ? firstMoveOf(root()) : root());
}

void CBaseEditorDoc::goToLastMove()
{
    BaseNode* node = current_;
    for (;;) {
        if (node->isBranch() && !node->isRoot())
            node = rightmostSibling(node);
        if (!node->down)
            break;
        node = node->down;
    }
    moveAlongPath(node);
}

void CBaseEditorDoc::moveUp()
{
    if (current_->isRoot())
        return;
    BranchNode* head = nearestBranchAbove(current_);
    moveAlongPath(head->isRoot() ? static_cast<BaseNode*>(head) : head->up);
}

void CBaseEditorDoc::moveDown()
{
    BaseNode* node = current_->down;
    if (!node)
        return;
    if (node->isBranch()) {
        // Follow the line last played through this fork.
        BaseNode* remembered = pathIndex_ + 1 < static_cast<int>(movePath_.size())
            ? movePath_[static_cast<std::size_t>(pathIndex_ + 1)]
            : nullptr;
        if (remembered && remembered->up && remembered->up->isBranch() && remembered->up->up == current_)
            node = remembered;
        else
            node = node->down ? node->down : node;
    }
    while (node->down && !node->down->isBranch())
        node = node->down;
    moveAlongPath(node);
}

void CBaseEditorDoc::goToPreviousMoveLastPiece()
{
    moveAlongPath(nearestMoveAbove(firstPieceOfMove(current_)));
}

void CBaseEditorDoc::goToNextMoveLastPiece()
{
    BaseNode* last = lastPieceOfMove(current_);
    BaseNode* next = nullptr;
    const auto size = static_cast<int>(movePath_.size());
    for (int i = std::max(pathIndex_, 0); i + 1 < size; ++i) {
        if (movePath_[static_cast<std::size_t>(i)] == last) {
            next = movePath_[static_cast<std::size_t>(i + 1)];
            break;
        }
    }
    if (current_->isRoot() && size > 0)
        next = movePath_.front();
    if (!next) {
        next = last->down;
        while (next && next->isBranch())
            next = next->down;
    }
    if (next)
        moveAlongPath(lastPieceOfMove(next));
}

void CBaseEditorDoc::goToPreviousPiece()
{
    BaseNode* target = current_->up;
    if (target && target->isBranch() && target->up)
        target = target->up;
    moveAlongPath(target);
}

void CBaseEditorDoc::goToNextPiece()
{
    BaseNode* remembered = pathIndex_ + 1 < static_cast<int>(movePath_.size())
        ? movePath_[static_cast<std::size_t>(pathIndex_ + 1)]
        : nullptr;
    // The remembered line counts only when it continues below this node.
    if (remembered
        && (remembered->up == current_
            || (remembered->up && remembered->up->isBranch() && remembered->up->up == current_))) {
        moveAlongPath(remembered);
        return;
    }
    BaseNode* target = current_->down;
    if (target && target->isBranch())
        target = target->down ? target->down : target;
    moveAlongPath(target);
}

bool CBaseEditorDoc::canGoToRightSibling() const
{
    if (current_->isBranch())
        return false;
    BranchNode* head = nearestBranchAbove(current_);
    return head && head->getRight();
}

bool CBaseEditorDoc::canGoToLeftSibling() const
{
    if (current_->isBranch())
        return false;
    BranchNode* head = nearestBranchAbove(current_);
    return head && head->getLeft();
}

void CBaseEditorDoc::goToRightSibling()
{
    if (canGoToRightSibling())
        moveAlongPath(lastPieceOfMove(firstMoveOf(nearestBranchAbove(current_)->getRight())));
}

void CBaseEditorDoc::goToLeftSibling()
{
    if (canGoToLeftSibling())
        moveAlongPath(lastPieceOfMove(firstMoveOf(nearestBranchAbove(current_)->getLeft())));
}

void CBaseEditorDoc::goToLargestChild()
{
    BaseNode* next = lastPieceOfMove(current_)->down;
    if (!next)
        return;
    if (next->isBranch()) {
        BaseNode* best = next;
        long long most = -1;
        for (BaseNode* head = next; head; head = head->getRight()) {
            long long moves = movesBelow(head->down);
            if (moves > most) {
                most = moves;
                best = head;
            }
        }
        next = firstMoveOf(best);
    }
    moveAlongPath(lastPieceOfMove(next));
}

void CBaseEditorDoc::goToSiblingBySize(bool larger)
{
    if (current_->isBranch())
        return;
    BaseNode* head = nearestBranchAbove(current_);
    const long long own = movesBelow(head->down);
    std::vector<BaseNode*> row;
    if (head->isRoot()) {
        row.push_back(head);
    } else {
        for (BaseNode* n = leftmostSibling(head); n; n = n->getRight())
            row.push_back(n);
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
        const long long moves = movesBelow(member->down);
        if ((moves == own && passed) || (larger && own < moves && moves < bound)
            || (!larger && bound < moves && moves < own)) {
            chosen = member;
            bound = moves;
        }
    }
    moveAlongPath(lastPieceOfMove(firstMoveOf(chosen)));
}

void CBaseEditorDoc::goToLargerSibling()
{
    goToSiblingBySize(true);
}
void CBaseEditorDoc::goToFewerSibling()
{
    goToSiblingBySize(false);
}

void CBaseEditorDoc::toggleMark(int slot)
{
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
    goToNode(kept, true, true);
    debugConsole() << "jumpToMarkedNode " << slot << "\r\n";
}

int CBaseEditorDoc::mergeTree(
    BaseNode* source, BaseNode* target, const BaseComparator& comparator, BaseMergeTagAndComment& policy)
{
    return editor_->mergeTree(source, target, comparator, policy);
}

void CBaseEditorDoc::registerEditingCommands()
{
    using namespace CommandId;
    auto editable = [this] { return editMode_; };
    auto deletable = [this] { return editMode_ && !current_->isRoot(); };
    commands_.add(
        kDeletePiece, [this] { editor_->deleteMoves(current_, true, true); }, deletable);
    commands_.add(
        kDeleteMove, [this] { editor_->deleteMoves(current_, false, true); }, deletable);
    commands_.add(
        kInsertBranch, [this] { editor_->insertBranch(); }, [this] { return editor_->canInsertBranch(); });
    commands_.add(
        kRemoveBranch, [this] { editor_->removeBranch(); }, [this] { return editor_->canRemoveBranch(); });
    commands_.add(
        kPrune, [this] { editor_->pruneToCurrentLine(); }, editable);
    commands_.add(
        kSaveSubtreeAs, [this] { editor_->saveSubtreeAs(); }, editable);
    commands_.add(
        kDeleteAllComments, [this] { editor_->deleteAllComments(); }, editable);
    commands_.add(
        kDeleteAllTags, [this] { editor_->deleteAllTags(); }, editable);

    for (const std::int32_t mode : {KeywordSearch::kAllKeywords, KeywordSearch::kAnyKeyword}) {
        commands_.add(
            mode == KeywordSearch::kAllKeywords ? kSearchAllKeywords : kSearchAnyKeyword,
            [this, mode] { search_->keywords().toggleSearchMode(mode); },
            [this, mode] {
                return CommandState {true, search_->keywords().searchMode() == mode};
            });
    }

    for (int slot = 0; slot < kMarkSlots; ++slot) {
        commands_.add(
            kSetMark0 + slot, [this, slot] { toggleMark(slot); }, [] { return true; });
        commands_.add(
            kGoToMark0 + slot, [this, slot] { goToMark(slot); }, [] { return true; });
    }
}

void CBaseEditorDoc::registerCommands()
{
    using namespace CommandId;
    auto back = [this] { return canGoBack(); };
    auto forward = [this] { return canGoForward(); };
    commands_.add(
        kFirstMove, [this] { goToFirstMove(); }, back);
    commands_.add(
        kLastMove, [this] { goToLastMove(); }, forward);
    commands_.add(
        kMoveUp, [this] { moveUp(); }, back);
    commands_.add(
        kMoveDown, [this] { moveDown(); }, forward);
    commands_.add(
        kPreviousMoveLastPiece, [this] { goToPreviousMoveLastPiece(); }, back);
    commands_.add(
        kNextMoveLastPiece, [this] { goToNextMoveLastPiece(); }, forward);
    commands_.add(
        kPreviousPiece, [this] { goToPreviousPiece(); }, back);
    commands_.add(
        kNextPiece, [this] { goToNextPiece(); }, forward);
    commands_.add(
        kRightSibling, [this] { goToRightSibling(); }, [this] { return canGoToRightSibling(); });
    commands_.add(
        kLeftSibling, [this] { goToLeftSibling(); }, [this] { return canGoToLeftSibling(); });
    commands_.add(
        kLargestChild, [this] { goToLargestChild(); }, forward);
    commands_.add(
        kLargerSibling, [this] { goToLargerSibling(); }, [] { return true; });
    commands_.add(
        kFewerSibling, [this] { goToFewerSibling(); }, [] { return true; });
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
            if (auto path = host_ ? host_->chooseSaveFile(title()) : std::nullopt)
                saveAs(*path);
        },
        [] { return true; });
    commands_.add(
        kReload, [this] { reload(); }, [this] { return !filePath_.empty(); });
}
