#pragma once

#include "document/CBaseEditorDoc.h"
#include "document/DocumentCommands.h"
#include "record/BaseParser.h"
#include "record/BaseSerializer.h"
#include "ui/common/CommandIds.h"

#include <QTabWidget>

class CommentWindow;
class FrameDialogs;
class QuickIOWindow;
class TagDisplayWindow;

// The tab pane above the tree view: the pages "Comment", "Tags" and
// "QuickIO", which work on the document's current node. The pane follows the
// document's notifications; the pages see none of them.
//
// Plug in: construct with the document, the program's shared SGF reader and
// writer and the frame's dialogs, forward every update hint to onUpdate(),
// and route the commands for which handlesCommand() is true to runCommand().
// The document, reader, writer and dialogs must outlive the pane.
class BaseTabWindow : public QTabWidget {
    Q_OBJECT
public:
    BaseTabWindow(CBaseEditorDoc& document, BaseParser& reader, BaseSerializer& writer, FrameDialogs& dialogs,
        QWidget* parent = nullptr);

    // The document's update notifications (UpdateHint.h).
    void onUpdate(const UpdateHint& hint);

    // The comment font (kCommentFont, kDefaultCommentFont), the Tags page's
    // buttons and the QuickIO page's buttons and formats.
    static bool handlesCommand(int id);
    CommandState commandState(int id) const;
    void runCommand(int id);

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
