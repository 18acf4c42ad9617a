#include "ui/tools/TagDialog.h"

#include "record/TagTable.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"
#include "ui/panes/BaseTabWindow.h"
#include "ui/panes/TagDisplayWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class TagDialogTest : public AppFixture {
protected:
    // A move whose tags are XA[1][2] and XC[x], shown in the tag window.
    void openTagged()
    {
        ASSERT_TRUE(start({record("tags.sgf", "(;GM[1]SZ[9];B[cc]XA[1][2]XC[x])")}));
        ASSERT_EQ(tags().shownNode(), document().current());
    }
    TagDialog& tags() { return app->mainFrame().tagDialog(); }
    std::string tagText()
    {
        flushAllTags();
        return document().current()->tagText.str();
    }
    // The rows as "label=value".
    std::vector<std::string> shown()
    {
        std::vector<std::string> rows;
        for (const TagDialog::Row& row : tags().rows())
            rows.push_back((row.label->text() + "=" + row.value->toPlainText()).toStdString());
        return rows;
    }
    const TagDialog::Row& row(std::size_t index) { return tags().rows().at(index); }
    // The Tags page's rows, which follow the same node.
    int pageRows() { return app->mainFrame().tabWindow().tagsPage().list().topLevelItemCount(); }
};

} // namespace

TEST_F(TagDialogTest, RowsPerValueWithTheButtonsOfTheirOwnTag)
{
    openTagged();
    EXPECT_EQ(shown(), (std::vector<std::string> {"XA=1", "=2", "XC=x"}));
    EXPECT_NE(row(0).removeTag, nullptr);
    EXPECT_EQ(row(1).removeTag, nullptr) << "a further value has no -Tag";
    ASSERT_NE(tags().addValueButton("XA"), nullptr);
    ASSERT_NE(tags().addValueButton("XC"), nullptr);
    EXPECT_FALSE(document().isModified());

    // "-Value" of the second row removes the value 2, whichever row the
    // pointer was over before.
    row(1).removeValue->click();
    EXPECT_EQ(tagText(), "XA[1]XC[x]");
    EXPECT_TRUE(document().isModified());
    EXPECT_EQ(shown(), (std::vector<std::string> {"XA=1", "XC=x"}));
    EXPECT_EQ(pageRows(), 2) << "the Tags page follows";

    // "-Value" on a single value removes the tag; "-Tag" removes a tag.
    row(1).removeValue->click();
    EXPECT_EQ(tagText(), "XA[1]");
    row(0).removeTag->click();
    EXPECT_EQ(tagText(), "");
    EXPECT_TRUE(tags().rows().empty());
}

TEST_F(TagDialogTest, AddValueTwiceLeavesOneEmptyValueAndEnterStoresIt)
{
    openTagged();
    tags().addValueButton("XC")->click();
    tags().addValueButton("XC")->click();
    EXPECT_EQ(tagText(), "XA[1][2]XC[x][]");
    ASSERT_EQ(tags().rows().size(), 4u);

    // A click makes the new value's box editable; Enter stores it.
    QPlainTextEdit* value = row(3).value;
    EXPECT_TRUE(value->isReadOnly());
    QTest::mouseClick(value->viewport(), Qt::LeftButton);
    EXPECT_FALSE(value->isReadOnly());
    value->setPlainText(QStringLiteral("y"));
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(tagText(), "XA[1][2]XC[x][y]");
    EXPECT_EQ(shown().back(), "=y");

    // Typing into a box that was not clicked stores nothing.
    row(0).value->setPlainText(QStringLiteral("changed"));
    QTest::keyClick(row(0).value, Qt::Key_Return);
    EXPECT_EQ(tagText(), "XA[1][2]XC[x][y]");
}

TEST_F(TagDialogTest, NewAndRenamedIdentifiersMustBeUpperCaseLetters)
{
    openTagged();
    for (const char* bad : {"", "x", "A1", "B C"}) {
        tags().newTagBox().setText(QString::fromLatin1(bad));
        tags().addTagButton().click();
        EXPECT_EQ(tagText(), "XA[1][2]XC[x]") << bad;
    }
    ASSERT_EQ(dialogs->questions.size(), 4u);
    EXPECT_NE(dialogs->questions.front().find("is not a tag identifier"), std::string::npos);
    EXPECT_FALSE(document().isModified());

    tags().newTagBox().setText(QStringLiteral("GC"));
    tags().addTagButton().click();
    EXPECT_EQ(tagText(), "GC[]XA[1][2]XC[x]");
    EXPECT_TRUE(document().isModified());

    // Renaming XC to XA adds its values after XA's.
    const TagDialog::Row xc = row(3);
    ASSERT_EQ(xc.id, "XC");
    QTest::mouseClick(xc.label, Qt::LeftButton);
    xc.label->setText(QStringLiteral("XA"));
    QTest::keyClick(xc.label, Qt::Key_Return);
    EXPECT_EQ(tagText(), "GC[]XA[1][2][x]");

    // A bad name is refused and changes nothing.
    const TagDialog::Row xa = row(1);
    ASSERT_EQ(xa.id, "XA");
    QTest::mouseClick(xa.label, Qt::LeftButton);
    xa.label->setText(QStringLiteral("xa"));
    QTest::keyClick(xa.label, Qt::Key_Return);
    EXPECT_EQ(tagText(), "GC[]XA[1][2][x]");
    EXPECT_EQ(row(1).label->text(), QStringLiteral("XA"));
}

TEST_F(TagDialogTest, FollowsTheCurrentNodeAndEditsOnThePage)
{
    openTagged();
    BaseNode* move = document().current();
    document().goToNode(document().root(), true, true);
    EXPECT_EQ(tags().shownNode(), document().root());
    EXPECT_EQ(shown(), (std::vector<std::string> {"GM=1", "SZ=9"}));
    document().goToNode(move, true, true);

    // A change made on the Tags page shows here.
    TagDisplayWindow& page = app->mainFrame().tabWindow().tagsPage();
    page.list().setCurrentItem(page.list().topLevelItem(2));
    page.runCommand(CommandId::kRemoveValue);
    EXPECT_EQ(shown(), (std::vector<std::string> {"XA=1", "=2"}));
}
