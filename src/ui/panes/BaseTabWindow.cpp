/*
 * Builds the tab pane's three pages and routes document notifications and commands to them. The
 * constructor adds Comment, Tags and QuickIO in that order and shows Comment. It then fills
 * Comment and Tags from the document's current node. onUpdate refreshes or forwards according to
 * the hint's kind, while handlesCommand, commandState and runCommand pass each id to the page that
 * claims it.
 */
#include "ui/panes/BaseTabWindow.h"

#include "record/GameTree.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/panes/CommentWindow.h"
#include "ui/panes/QuickIOWindow.h"
#include "ui/panes/TagDisplayWindow.h"

BaseTabWindow::BaseTabWindow(CBaseEditorDoc& document, BaseParser& reader, BaseSerializer& writer,
    FrameDialogs& dialogs, QWidget* parent)
    : QTabWidget(parent)
    , document_(document)
    , dialogs_(dialogs)
    , comment_(new CommentWindow(document))
    , tags_(new TagDisplayWindow(document, dialogs))
    , quickIo_(new QuickIOWindow(document, reader, writer, dialogs))
{
    addTab(comment_, QStringLiteral("Comment"));
    addTab(tags_, QStringLiteral("Tags"));
    addTab(quickIo_, QStringLiteral("QuickIO"));
    setCurrentIndex(0);
    // Runs last, once all three pages exist, so the pages show the current node before the first
    // notification arrives.
    showCurrentNode();
}

void BaseTabWindow::showCurrentNode()
{
    // The document must have a current node here, since current->down is read below without a
    // check.
    BaseNode* current = document_.current();
    tags_->fillTags(current);
    // Two pieces of one move share one comment, kept on the last piece.
    const bool readOnly = !document_.editMode() || sameMove(current, current->down);
    comment_->showComment(current, readOnly);
}

void BaseTabWindow::onUpdate(const UpdateHint& hint)
{
    switch (hint.kind) {
    case kUpdateAll:
    case kUpdateTreeChanged:
        showCurrentNode();
        break;
    case kUpdateNodeEdited:
        // An edited node refreshes only the Tags page.
        tags_->nodeEdited(hint.node);
        break;
    case kUpdateKeywordMatch:
        // The Comment tab is brought forward before the match is selected, so the selection is on
        // the visible page.
        setCurrentWidget(comment_);
        comment_->selectMatch(hint.first, hint.second);
        break;
    default:
        break;
    }
}

bool BaseTabWindow::handlesCommand(int id) const
{
    return id == CommandId::kCommentFont || id == CommandId::kDefaultCommentFont
        || TagDisplayWindow::handlesCommand(id) || QuickIOWindow::handlesCommand(id);
}

CommandState BaseTabWindow::commandState(int id) const
{
    if (QuickIOWindow::handlesCommand(id))
        return {
            // A QuickIO id is checked when its offset from kQuickIoFirstFormat equals the checked
            // format; with format 2 checked, kQuickIoFirstFormat + 2 is the checked id.
            quickIo_->isCommandEnabled(id), id - CommandId::kQuickIoFirstFormat == quickIo_->checkedFormat()};
    // Every other id this pane handles is enabled and never checked; an id it does not handle is
    // disabled.
    return {handlesCommand(id), false};
}

void BaseTabWindow::runCommand(int id)
{
    if (id == CommandId::kCommentFont)
        chooseCommentFont();
    else if (id == CommandId::kDefaultCommentFont)
        setDefaultCommentFont();
    else if (TagDisplayWindow::handlesCommand(id))
        tags_->runCommand(id);
    else if (QuickIOWindow::handlesCommand(id))
        quickIo_->runCommand(id);
}

void BaseTabWindow::chooseCommentFont()
{
    // An empty optional, as when the dialog is cancelled, leaves the font unchanged.
    if (const std::optional<QFont> font = dialogs_.chooseFont(this, comment_->box().font()))
        comment_->box().setFont(*font);
}

void BaseTabWindow::setDefaultCommentFont()
{
    comment_->box().setFont(QFont(QStringLiteral("Arial"), 12));
}
