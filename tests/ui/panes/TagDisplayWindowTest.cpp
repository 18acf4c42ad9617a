/*
 * Tests of the Tags page of the tab pane. The page lists one row per tag value, with the
 * identifier only on a tag's first row and the description the interpreter gives. The tests cover
 * column sizing, edits that are stored when the selection moves to another row, the add and remove
 * buttons, rejection of bad identifiers, copying rows with Ctrl+C, and storing text in the
 * record's code page. The helpers open a record whose move carries XA[1][2]XC[x]. After each
 * action the tests read that node's tagText, and flushAllTags runs before the read so that the
 * string includes what the page stored.
 */
#include "record/TagTable.h"
#include "ui/common/CommandIds.h"
#include "ui/panes/PaneFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

namespace {

// LM: a 9 x 9 bit board with the first point set.
const std::string kBitBoard = "1" + std::string(80, '0');

class TagsTest : public PaneFixture {
protected:
    // Shows a move whose tags are XA[1][2]XC[x] (and the extra tags given).
    void showTags(const std::string& extra = "")
    {
        open("(;GM[1];B[aa]XA[1][2]XC[x]" + extra + ")");
        ASSERT_EQ(tags().shownNode(), document.current());
    }
    std::string tagText()
    {
        flushAllTags();
        return document.current()->tagText.str();
    }
    QStringList row(int index)
    {
        // The columns are identifier, value and description; the identifier is blank on a tag's
        // further values, as row(2) below shows.
        const QTreeWidgetItem* item = tags().list().topLevelItem(index);
        return {item->text(0), item->text(1), item->text(2)};
    }
    // Moving the current item is what makes the page store an edit made on the row that was
    // current before.
    void select(int index) { tags().list().setCurrentItem(tags().list().topLevelItem(index)); }
};

TEST_F(TagsTest, OneRowPerValueWithTheInterpretersTextAndDescription)
{
    showTags("LM[" + kBitBoard + "]");
    // Tags in identifier order, a row per value.
    ASSERT_EQ(tags().list().topLevelItemCount(), 4);
    EXPECT_EQ(row(0)[0], "LM");
    // The 81-character bit string is shown as nine lines of nine points, each line starting with a
    // newline.
    EXPECT_EQ(row(0)[1], "\n100000000" + QString("\n000000000").repeated(8));
    EXPECT_EQ(row(0)[2], "Legal Move");
    EXPECT_EQ(row(1), QStringList({"XA", "1", ""}));
    EXPECT_EQ(row(2), QStringList({"", "2", ""}));
    // XA and XC have no entry in the interpreter, so their description column is empty.
    EXPECT_EQ(row(3), QStringList({"XC", "x", ""}));

    // The document's hint reaches the page through the host, and the page then shows the root's
    // tags.
    document.goToNode(document.root(), true, true);
    EXPECT_EQ(tags().shownNode(), document.root());
    EXPECT_EQ(row(0), QStringList({"GM", "1", "game type"}));
}

TEST_F(TagsTest, AColumnNarrowerThanItsHeaderKeepsTheHeadersWidth)
{
    showTags();
    EXPECT_GT(tags().minimumColumnWidth(0), 0);
    // The column is held at its minimum width, which equals the header's size hint, even though
    // its contents are narrower.
    EXPECT_EQ(tags().list().columnWidth(0), tags().minimumColumnWidth(0));
    EXPECT_EQ(tags().minimumColumnWidth(0), tags().list().header()->sectionSizeHint(0));
}

TEST_F(TagsTest, SelectingAnotherRowStoresAnEditOfThePreviousOne)
{
    showTags();
    select(0);
    EXPECT_EQ(tags().editBox().toPlainText(), "1");
    select(2);
    // Row 0 was selected but the box was not changed, so moving to row 2 writes nothing and the
    // document stays unmodified.
    EXPECT_EQ(tagText(), "XA[1][2]XC[x]") << "no edit, nothing stored";
    EXPECT_FALSE(document.isModified());

    tags().editBox().setPlainText("y]z");
    select(1);
    EXPECT_EQ(row(2)[1], "y]z");
    // The edit belongs to row 2 (XC) and is stored when row 1 is selected; the ] in the value is
    // escaped as \].
    EXPECT_EQ(tagText(), "XA[1][2]XC[y\\]z]");
    EXPECT_TRUE(document.isModified());
}

TEST_F(TagsTest, ABitBoardPictureIsNotAnEditableValue)
{
    showTags("LM[" + kBitBoard + "]");
    select(0);
    tags().editBox().setPlainText("picture changed");
    select(1);
    // The picture row's text is never written back, so the LM bits stay as they were.
    EXPECT_EQ(tagText(), "LM[" + kBitBoard + "]XA[1][2]XC[x]");
    EXPECT_FALSE(document.isModified());
}

TEST_F(TagsTest, ButtonsChangeTheTagsAndMarkTheDocumentModified)
{
    struct Case {
        const char* name;
        // Rows are 0: XA 1, 1: XA 2 and 2: XC x.
        int selectedRow; // -1: none
        const char* editText;
        int command;
        const char* tags;
    };
    const Case cases[] = {
        {"+Tag", -1, "KM", CommandId::kAddTag, "KM[]XA[1][2]XC[x]"},
        {"+Tag on an existing tag", -1, " XC\n", CommandId::kAddTag, "XA[1][2]XC[x][]"},
        {"-Tag from its second value", 1, nullptr, CommandId::kRemoveTag, "XC[x]"},
        {"+Value", 2, "y", CommandId::kAddValue, "XA[1][2]XC[x][y]"},
        {"-Value of two", 1, nullptr, CommandId::kRemoveValue, "XA[1]XC[x]"},
        {"-Value of the only value", 2, nullptr, CommandId::kRemoveValue, "XA[1][2]"},
    };
    for (const Case& c : cases) {
        // Each case reopens the same record, so all cases start from XA[1][2]XC[x].
        showTags();
        if (c.selectedRow >= 0)
            select(c.selectedRow);
        if (c.editText)
            tags().editBox().setPlainText(c.editText);
        tags().button(c.command).click();
        EXPECT_EQ(tagText(), c.tags) << c.name;
        EXPECT_TRUE(document.isModified()) << c.name;
        EXPECT_EQ(tags().selectedRow(), -1) << c.name;
        // The page shows one row per value, and the expected text has one [ per value.
        EXPECT_EQ(tags().list().topLevelItemCount(), std::count(c.tags, c.tags + strlen(c.tags), '['))
            << c.name;
        // The flag is cleared so that the next case's isModified check tests that case alone.
        document.setModified(false);
    }
}

TEST_F(TagsTest, AnIdentifierTheReaderWouldRejectIsNotAdded)
{
    showTags();
    // A lowercase identifier, one with a digit, and an empty one are each refused.
    for (const char* typed : {"km", "K1", ""}) {
        tags().editBox().setPlainText(typed);
        tags().button(CommandId::kAddTag).click();
        EXPECT_EQ(tagText(), "XA[1][2]XC[x]") << typed;
        EXPECT_FALSE(document.isModified()) << typed;
        ASSERT_EQ(dialogs.questions.size(), 1u) << typed;
        EXPECT_EQ(dialogs.questions.front().rfind("Tags: ", 0), 0u) << dialogs.questions.front();
        // The list of questions is cleared so that each identifier must produce its own single
        // question.
        dialogs.questions.clear();
        EXPECT_EQ(tags().editBox().toPlainText(), typed) << "the typed text stays";
    }
}

TEST_F(TagsTest, CtrlCCopiesTheSelectedRows)
{
    showTags();
    tags().list().selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&tags().list(), &press);
    // Columns are separated by tabs and rows by CR LF, with no line end after the last row; an
    // empty description leaves a tab at the end of each row.
    EXPECT_EQ(QApplication::clipboard()->text(), "XA\t1\t\r\n\t2\t\r\nXC\tx\t");
}

TEST_F(TagsTest, ValuesOfABig5RecordAreShownDecodedAndStoredInBig5)
{
    // N sorts before XB, so the Big5 value is row 0.
    open("(;CA[Big5]GM[1];B[aa]N[\xA4\xA4]XB[1])");
    EXPECT_EQ(row(0)[1], QString::fromUtf8("\xE4\xB8\xAD"));
    select(0);
    tags().editBox().setPlainText(QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
    select(1);
    // The edit typed as Unicode text is stored in the record's Big5 bytes.
    EXPECT_EQ(tagText(), "N[\xA4\xA4\xA4\xE5]XB[1]");
}

} // namespace
