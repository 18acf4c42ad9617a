/*
 * Drives the main window's search box through the app fixture. Each test puts text in the combo
 * box, runs a search command or presses Return, and then checks which node is current and what the
 * box lists. The first test covers trimming, history without duplicates, Return and searching
 * backward. The second covers blank text and a ":IT.it(n)" query whose number advances after each
 * match.
 */
#include "document/CommandIds.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace CommandId;

class SearchBoxTest : public AppFixture {
protected:
    // The search combo box, looked up through the main frame each time it is used.
    QComboBox& box() { return *app->mainFrame().inputBox(kSearchBox); }
    const BaseNode* current() { return document().current(); }
};

TEST_F(SearchBoxTest, SearchingListsTheTrimmedTextOnceAndReadingChangesNothing)
{
    ASSERT_TRUE(start({record("s.sgf", "(;B[aa];W[bb]C[a ko fight];B[cc];W[dd]C[ko again])")}));
    ASSERT_TRUE(run(kFirstMove));
    const BaseNode* first = current();

    // Setting the edit text alone adds no history entry; only running a search lists the text, and
    // it lists it trimmed.
    box().setEditText(QStringLiteral("  ko "));
    commands().refresh();
    EXPECT_EQ(box().count(), 0);
    EXPECT_EQ(app->mainFrame().searchText(), "  ko ");

    // From B[aa], which has no comment, searching forward stops at W[bb], the first comment
    // containing "ko".
    ASSERT_TRUE(run(kSearchForward));
    EXPECT_EQ(current()->comment, "a ko fight");
    EXPECT_EQ(box().count(), 1);
    EXPECT_EQ(box().itemText(0), "ko");
    EXPECT_EQ(box().currentText(), "ko");

    // Return in the box searches on; the text is not listed twice.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return searches on from W[bb] to W[dd]. "ko" is already listed, so the count stays at 1.
    QCoreApplication::sendEvent(box().lineEdit(), &enter);
    EXPECT_EQ(current()->comment, "ko again");
    EXPECT_EQ(box().count(), 1);

    box().setEditText(QStringLiteral("fight"));
    // Searching backward from W[dd] reaches W[bb]. The new text goes to index 0 and pushes "ko" to
    // index 1.
    ASSERT_TRUE(run(kSearchBackward));
    EXPECT_EQ(current()->comment, "a ko fight");
    EXPECT_EQ(box().itemText(0), "fight");
    EXPECT_EQ(box().itemText(1), "ko");
    EXPECT_NE(current(), first);
}

TEST_F(SearchBoxTest, BlankTextDisablesTheSearchesAndAnIteratorMovesTheNumberInTheBox)
{
    ASSERT_TRUE(start({record("i.sgf", "(;B[aa]IT[1];W[bb]IT[2];B[cc]IT[4])")}));
    // Whitespace-only text counts as blank, so after the refresh none of the three commands is
    // enabled.
    box().setEditText(QStringLiteral("   "));
    commands().refresh();
    for (int id : {kSearchForward, kSearchBackward, kCountMatches})
        EXPECT_FALSE(commands().state(id).enabled) << id;

    box().setEditText(QStringLiteral(":IT.it(1)"));
    commands().refresh();
    ASSERT_TRUE(run(kSearchForward));
    EXPECT_EQ(static_cast<const MoveNode*>(current())->x, 1);
    // After each match the box holds the next IT value found in the record: 1 becomes 2, then 2
    // becomes 4, skipping 3 because no node has it.
    EXPECT_EQ(box().currentText(), ":IT.it(2)");
    ASSERT_TRUE(run(kSearchForward));
    EXPECT_EQ(static_cast<const MoveNode*>(current())->x, 2);
    EXPECT_EQ(box().currentText(), ":IT.it(4)");
}
