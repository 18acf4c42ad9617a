/*
 * Exercises the comment pane through the pane fixture. Records are opened from SGF text, and the
 * tests check what the box shows, when it can be edited, and what edits write back to the current
 * node. Stored comments keep the record's code page and line ends. Keyword matches given as byte
 * positions select the right characters. The box also claims its own editing shortcuts ahead of
 * the main window's.
 */
#include "ui/common/CommandIds.h"
#include "ui/panes/PaneFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

using CommentTest = PaneFixture;

// Types text at the end of the comment box, as the user would.
void typeAtEnd(CEditExtension& box, const QString& text)
{
    // Moves to the end first so the typed keys are appended rather than inserted wherever the
    // cursor was.
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, text);
}

TEST_F(CommentTest, TypingKeepsTheRecordsCodePageAndMarksTheDocumentModified)
{
    struct Case {
        const char* charset;
        const char* shown; // 中文 in the record's code page
        const char* typed; // 中文!? after typing "!?"
    };
    // The same two characters in Big5 and in UTF-8. The box shows them as Unicode, while the node
    // keeps the record's bytes.
    const Case cases[] = {
        {"Big5", "\xA4\xA4\xA4\xE5", "\xA4\xA4\xA4\xE5!?"},
        {"UTF-8", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87!?"},
    };
    for (const Case& c : cases) {
        open(std::string("(;CA[") + c.charset + "]GM[1];B[aa]C[" + c.shown + "])");
        EXPECT_EQ(comment().box().toPlainText(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87")) << c.charset;
        EXPECT_TRUE(comment().box().isReadOnly()) << "a record opens read-only";
        // Records open read-only, so edit mode must be turned on before typing.
        document.setEditMode(true);
        ASSERT_FALSE(comment().box().isReadOnly());
        EXPECT_FALSE(document.isModified()) << "showing a comment is no edit";

        typeAtEnd(comment().box(), "!?");
        EXPECT_EQ(document.current()->comment, c.typed) << c.charset;
        EXPECT_TRUE(document.isModified()) << c.charset;
        // Saving the edited record must succeed in each code page.
        ASSERT_TRUE(document.saveAs(folder / "saved.sgf"));
    }
}

TEST_F(CommentTest, LinesEndedByReturnAndLineFeedKeepTheirEnds)
{
    open("(;GM[1];B[aa]C[one\r\ntwo])");
    document.setEditMode(true);
    typeAtEnd(comment().box(), "!");
    // The \r\n stays as two bytes in the node, and the typed text follows it.
    EXPECT_EQ(document.current()->comment, "one\r\ntwo!");
}

TEST_F(CommentTest, TheBoxIsReadOnlyOutsideEditModeAndOnAnEarlierPieceOfAMove)
{
    open("(;GM[1];B[aa];W[bb])");
    BaseNode* first = document.root()->down;
    document.setEditMode(true);
    document.goToNode(first, true, true);
    EXPECT_FALSE(comment().box().isReadOnly());

    // A second piece of the same move below the first.
    auto* piece = new MoveNode;
    piece->moveNumber = static_cast<MoveNode*>(first)->moveNumber;
    piece->setDown(first->down);
    first->setDown(piece);
    document.goToNode(first, true, true);
    EXPECT_TRUE(comment().box().isReadOnly());
    document.goToNode(piece, true, true);
    EXPECT_FALSE(comment().box().isReadOnly()) << "the next node is another move";

    document.setEditMode(false);
    EXPECT_TRUE(comment().box().isReadOnly());
}

TEST_F(CommentTest, AKeywordMatchIsSelectedByItsBytePositions)
{
    // Big5 characters and a "\r\n" before the match move its box position.
    const std::string text = "\xA4\xA4\xA4\xE5\r\nko fight";
    open("(;CA[Big5]GM[1];B[aa]C[" + text + "])");
    // Starts on another tab, so the test can see the match switch back to the comment tab.
    tabs->setCurrentWidget(&quickIo());
    // A byte offset into the raw text: four Big5 bytes and \r\n put "ko" at byte 6, while in the
    // box it follows only two characters and a line break.
    const int start = static_cast<int>(text.find("ko"));
    // The notice carries the match's start and end bytes, here 6 and 8.
    document.notify({kUpdateKeywordMatch, nullptr, start, start + 2});
    EXPECT_EQ(tabs->currentWidget(), &comment());
    EXPECT_EQ(comment().box().textCursor().selectedText(), "ko");
}

TEST_F(CommentTest, TheBoxClaimsItsOwnEditingKeys)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    };
    // Ctrl+Shift+Z and a plain key map to 0, meaning the box does not claim them.
    const Case cases[] = {
        {Qt::Key_X, Qt::ControlModifier, CommandId::kCut},
        {Qt::Key_V, Qt::ControlModifier, CommandId::kPaste},
        {Qt::Key_A, Qt::ControlModifier, CommandId::kSelectAll},
        {Qt::Key_C, Qt::ControlModifier, CommandId::kCopy},
        {Qt::Key_Z, Qt::ControlModifier, CommandId::kUndo},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    CEditExtension box;
    for (const Case& c : cases) {
        EXPECT_EQ(CEditExtension::commandForKey(c.key, c.modifiers), c.command) << c.key;
        // Accepting the override keeps a main-window shortcut from taking the key.
        if (c.command) {
            QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers);
            // Starts out ignored, so any acceptance must come from the box's own handler.
            override.ignore();
            QApplication::sendEvent(&box, &override);
            EXPECT_TRUE(override.isAccepted()) << c.key;
        }
    }

    box.setPlainText("abc");
    // Ctrl+A selects all, typing x replaces the selection, and Ctrl+Z brings back "abc".
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box.textCursor().selectedText(), "abc");
    QTest::keyClicks(&box, "x");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), "abc");
}

TEST_F(CommentTest, DefaultCommentFontCommand)
{
    // The command reaches the comment pane through the tabs and sets the box to Arial 12.
    tabs->runCommand(CommandId::kDefaultCommentFont);
    EXPECT_EQ(comment().box().font().family(), "Arial");
    EXPECT_EQ(comment().box().font().pointSize(), 12);
}

} // namespace
