/*
 * Shows one node's comment in a text box and writes the user's typing back to that node.
 * showComment fills the box under the filling_ guard, so the textChanged this causes does not
 * count as an edit. boxEdited encodes each later change and stores it through the document's
 * editor. shownNode_ ties these together, and nodeDeleted clears it. selectMatch uses shownNode_
 * to map byte offsets to box positions.
 */
#include "ui/panes/CommentWindow.h"

#include "base/DebugConsole.h"
#include "document/DocumentEditor.h"
#include "ui/common/RecordTextCodec.h"

#include <QScopedValueRollback>
#include <algorithm>

CommentWindow::CommentWindow(CBaseEditorDoc& document, QWidget* parent)
    : BasePageWindow(parent)
    , document_(document)
    , box_(new CEditExtension(this))
{
    box_->setGeometry(10, 10, 290, 270);
    // Overrides the Arial font that CEditExtension sets for itself.
    box_->setFont(QFont(QStringLiteral("Consolas"), 12));
    connect(box_, &QPlainTextEdit::textChanged, this, [this] { boxEdited(); });
    // Registering lets nodeDeleted clear shownNode_ before that node is gone; the destructor
    // unregisters.
    addNodeDeletionObserver(this);
}

CommentWindow::~CommentWindow()
{
    removeNodeDeletionObserver(this);
}

void CommentWindow::resizeEvent(QResizeEvent* event)
{
    BasePageWindow::resizeEvent(event);
    box_->setGeometry(0, 0, width(), height());
}

void CommentWindow::showComment(BaseNode* node, bool readOnly)
{
    // The rollback restores filling_'s previous value when the method returns, after setPlainText
    // has sent its textChanged.
    QScopedValueRollback guard(filling_, true);
    shownNode_ = node;
    const std::string_view comment = node ? node->comment.view() : std::string_view();
    crlf_ = comment.find("\r\n") != std::string_view::npos;
    // Resetting this lets lost characters in a newly shown comment be reported again.
    lossy_ = false;
    box_->setPlainText(RecordTextCodec::decode(comment, document_.codePage()));
    box_->setReadOnly(readOnly || !node);
}

void CommentWindow::selectMatch(int start, int end)
{
    if (!shownNode_)
        return;
    const std::string_view comment = shownNode_->comment.view();
    const CodePage codePage = document_.codePage();
    QTextCursor cursor = box_->textCursor();
    cursor.setPosition(
        RecordTextCodec::boxPosition(comment, static_cast<std::size_t>(std::max(start, 0)), codePage));
    cursor.setPosition(
        RecordTextCodec::boxPosition(comment, static_cast<std::size_t>(std::max(end, 0)), codePage),
        QTextCursor::KeepAnchor);
    box_->setFocus();
    box_->setTextCursor(cursor);
    box_->ensureCursorVisible();
}

void CommentWindow::boxEdited()
{
    if (filling_ || !shownNode_)
        return;
    QString text = RecordTextCodec::boxText(*box_);
    if (crlf_)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    bool lossless = true;
    const std::string comment = RecordTextCodec::encode(text, document_.codePage(), &lossless);
    // Reported only on an edit that turns lossy after a lossless one, because lossy_ tracks the
    // previous edit.
    if (!lossless && !lossy_)
        debugConsole() << "The comment holds characters that " << charsetName(document_.codePage())
                       << " cannot store; they are saved as \"?\"."
                       << "\r\n";
    lossy_ = !lossless;
    document_.editor().setComment(shownNode_, comment);
}

void CommentWindow::nodeDeleted(const BaseNode* node)
{
    if (node == shownNode_)
        showComment(nullptr, true);
}
