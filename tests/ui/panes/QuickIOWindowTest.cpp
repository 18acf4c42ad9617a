/*
 * Tests of the QuickIO page of the tab pane: exporting the current node's line or subtree as text
 * into its box, merging text pasted into the box into the game tree, the limit on formats and
 * which ones allow subtree export, and converting text to the record's code page. Each test opens
 * a record through PaneFixture, which leaves the document read-only and unmodified. It then drives
 * the page by clicking its buttons or running command ids, and compares the box text, a tree dump,
 * the modified flag or the scripted dialogs with what is expected.
 */
#include "support/TreeDump.h"
#include "ui/common/CommandIds.h"
#include "ui/panes/PaneFixture.h"

#include <QPushButton>

namespace {

class QuickIOTest : public PaneFixture {
protected:
    // The page reads the box only when Import is clicked, so the text has to be set first.
    void import(const QString& text)
    {
        quickIo().box().setPlainText(text);
        quickIo().button(CommandId::kQuickIoImport).click();
    }
};

TEST_F(QuickIOTest, ExportWritesTheLineOrTheSubtreeOfTheCurrentNode)
{
    open("(;GM[1];B[aa]C[c];W[bb](;B[cc])(;B[dd]))");
    // Export writes the path leading to the current node, and at the root that path is empty.
    document.goToNode(document.root(), true, true);
    quickIo().button(CommandId::kQuickIoExport).click();
    EXPECT_EQ(quickIo().box().toPlainText(), "") << "nothing above the root";

    // first is the B[aa] move, so first->down is W[bb], the node just above the fork.
    BaseNode* first = document.root()->down;
    document.goToNode(first->down, true, true);
    quickIo().button(CommandId::kQuickIoExport).click();
    std::string line;
    // The expected text comes from the same serializer the page uses, so the test does not depend
    // on the exact format the serializer writes.
    serializer.writePathTo(line, first->down);
    EXPECT_EQ(quickIo().box().toPlainText().toStdString(), line);
    // The path passes through B[aa], which carries C[c], yet no C[ property appears, so the path
    // output holds no comments.
    EXPECT_EQ(line.find("C["), std::string::npos);

    quickIo().button(CommandId::kQuickIoExportSubtree).click();
    std::string subtree;
    serializer.writeSubtree(subtree, first->down);
    EXPECT_EQ(quickIo().box().toPlainText().toStdString(), subtree);
    // The subtree output includes the variations below W[bb], which the path output does not.
    EXPECT_NE(subtree.find("(;B[cc])"), std::string::npos) << subtree;

    quickIo().button(CommandId::kQuickIoClear).click();
    EXPECT_EQ(quickIo().box().toPlainText(), "");
    // Neither export nor clear changes the tree.
    EXPECT_FALSE(document.isModified());
}

TEST_F(QuickIOTest, SubtreeExportOnlyWithTheFirstFormat)
{
    GoSgfParser otherReader;
    GoSgfSerializer otherWriter;
    ASSERT_TRUE(quickIo().addFormat("Other", otherReader, otherWriter));
    EXPECT_TRUE(quickIo().button(CommandId::kQuickIoExportSubtree).isEnabled());
    // Format commands are consecutive from kQuickIoFirstFormat, so +1 selects the format at index
    // 1, the one just added.
    quickIo().runCommand(CommandId::kQuickIoFirstFormat + 1);
    EXPECT_EQ(quickIo().checkedFormat(), 1);
    EXPECT_FALSE(quickIo().button(CommandId::kQuickIoExportSubtree).isEnabled());
    quickIo().runCommand(CommandId::kQuickIoFirstFormat);
    EXPECT_TRUE(quickIo().button(CommandId::kQuickIoExportSubtree).isEnabled());

    // Index 0 is the built-in format and index 1 is "Other", so this loop fills the list up to
    // kMaxFormats and the next add is refused.
    for (int more = 2; more < QuickIOWindow::kMaxFormats; ++more)
        EXPECT_TRUE(quickIo().addFormat("More", otherReader, otherWriter));
    EXPECT_FALSE(quickIo().addFormat("Seventh", otherReader, otherWriter));
}

TEST_F(QuickIOTest, ImportMergesTheTextIntoTheTreeAndMarksTheDocumentModified)
{
    open("(;GM[1];B[aa]C[old];W[bb])");
    ASSERT_FALSE(document.editMode());
    import("(;GM[1];B[aa]C[new]XY[1];W[cc](;B[dd])(;B[ee]))");
    EXPECT_TRUE(document.editMode());
    EXPECT_TRUE(document.isModified());
    const std::string tree = dumpTree(document.root());
    // The shared B[aa] (aa is 0,0) keeps its old comment, and the new comment is added to it, not
    // put on a second node.
    EXPECT_NE(tree.find(";B0,0#1{c=old"), std::string::npos) << tree;
    EXPECT_NE(tree.find("new"), std::string::npos) << tree;
    EXPECT_NE(tree.find("{t=XY[1]}"), std::string::npos) << tree;
    // W[bb] and W[cc] both become move 2, as siblings.
    EXPECT_NE(tree.find("(;W1,1#2)(;W2,2#2"), std::string::npos) << tree;
    EXPECT_NE(tree.find("(;B3,3#3)(;B4,4#3)"), std::string::npos) << tree;
    EXPECT_EQ(checkTreeLinks(document.root()), "");
}

TEST_F(QuickIOTest, TextThatStopsEarlyIsMergedAsFarAsItWasRead)
{
    open("(;GM[1];B[aa])");
    import("(;GM[1];B[aa];W[bb];B[cc]");
    EXPECT_EQ(countMoves(document.root()), 3);
    EXPECT_TRUE(document.isModified());
}

TEST_F(QuickIOTest, ImportedTextIsReadInTheRecordsCodePage)
{
    open("(;CA[Big5]GM[1];B[aa])");
    // The box shows text; the record keeps Big5 bytes.
    import(QString::fromUtf8("(;GM[1];B[aa];W[bb]C[\xE4\xB8\xAD\xE6\x96\x87])"));
    // This is the W[bb] added below the shared B[aa].
    const BaseNode* added = document.root()->down->down;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->comment, "\xA4\xA4\xA4\xE5");
}

TEST_F(QuickIOTest, TextTheCodePageCannotHoldIsNotImported)
{
    open("(;CA[Big5]GM[1];B[aa])");
    const std::string before = dumpTree(document.root());
    import(QString::fromUtf8("(;GM[1];B[aa];W[bb]C[\xF0\x9F\x98\x80])"));
    EXPECT_EQ(dumpTree(document.root()), before);
    EXPECT_FALSE(document.isModified());
    // A refused import shows exactly one question whose text starts with "QuickIO: "; rfind with
    // position 0 tests for that prefix.
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.front().rfind("QuickIO: ", 0), 0u) << dialogs.questions.front();
}

} // namespace
