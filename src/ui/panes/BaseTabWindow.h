#pragma once

#include "document/CBaseEditorDoc.h"
#include "document/DocumentCommands.h"
#include "record/BaseParser.h"
#include "record/BaseSerializer.h"
#include "ui/common/CommandTarget.h"
#include "ui/common/DocumentView.h"

#include <QTabWidget>

class CommentWindow;
class FrameDialogs;
class QuickIOWindow;
class TagDisplayWindow;

// The tab pane above the tree view: the pages "Comment", "Tags" and
// "QuickIO", which work on the document's current node. The pane follows the
// document's notifications; the pages see none of them.
//
// It plugs into the main frame as a DocumentView and a CommandTarget, like
// the board view and the tree view. The document, the program's shared SGF
// reader and writer and the frame's dialogs must outlive the pane.
class BaseTabWindow : public QTabWidget, public DocumentView, public CommandTarget {
    Q_OBJECT
public:
    BaseTabWindow(CBaseEditorDoc& document, BaseParser& reader, BaseSerializer& writer, FrameDialogs& dialogs,
        QWidget* parent = nullptr);

    // The document's update notifications (UpdateHint.h).
    void onUpdate(const UpdateHint& hint) override;

    // The comment font (kCommentFont, kDefaultCommentFont), the Tags page's
    // buttons and the QuickIO page's buttons and formats.
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

    // Lets the user choose the comment font (screen fonts).
    void chooseCommentFont();
    // The comment font becomes Arial 12 pt.
    void setDefaultCommentFont();

    CommentWindow& commentPage() const { return *comment_; }
    TagDisplayWindow& tagsPage() const { return *tags_; }
    QuickIOWindow& quickIoPage() const { return *quickIo_; }

private:
    // Shows the current node on the Comment and Tags pages.
    void showCurrentNode();

    CBaseEditorDoc& document_;
    FrameDialogs& dialogs_;
    // The pages, owned through Qt parenthood.
    CommentWindow* comment_;
    TagDisplayWindow* tags_;
    QuickIOWindow* quickIo_;
};
