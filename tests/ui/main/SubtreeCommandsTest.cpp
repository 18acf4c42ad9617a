/*
 * Tests SubtreeCommands against a real document. Fake dialogs and a standalone limit box stand in
 * for the window, and two recording callbacks replace opening a file and launching another program
 * instance. Splitting writes the pieces into a folder named after the file and asks whether to
 * open its TopTree. Opening a sub-tree passes the file named by the node's SUBTREE property to the
 * launch callback. Refusals show up as messages in dialogs.questions.
 */
#include "ui/main/SubtreeCommands.h"

#include "base/FileIo.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "support/TempFolder.h"
#include "ui/common/CommandIds.h"
#include "ui/main/FakeFrameDialogs.h"

#include <QComboBox>
#include <QFile>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

using namespace CommandId;

namespace {

class SubtreeCommandsTest : public ::testing::Test {
protected:
    QString path(const fs::path& file) const { return QString::fromStdString(file.string()); }

    TempFolder temp;
    // A reference into temp, so temp must be declared above it: members are initialized in
    // declaration order.
    const fs::path& folder = temp.path();
    GoSgfParser parser;
    GoSgfSerializer serializer;
    // Uses parser and serializer, which are declared above it.
    GoEditorDoc document {parser, serializer};
    FakeFrameDialogs dialogs;
    QComboBox limitBox;
    std::vector<QString> opened;
    std::vector<QString> launched;
    // Declared last, so everything it captures or references already exists. The open callback
    // forwards to the real document so the top file becomes current; the launch callback only
    // records the path and reports success.
    SubtreeCommands commands {document, dialogs, nullptr, &limitBox,
        [this](const QString& file) {
            opened.push_back(file);
            return document.openDocument(fs::path(file.toStdString()));
        },
        [this](const QString& file) {
            launched.push_back(file);
            return true;
        }};
};

} // namespace

TEST_F(SubtreeCommandsTest, SplitsTheChosenFileWithTheLimitOfTheBoxAndOpensTheTopFile)
{
    ASSERT_TRUE(writeFileAtomically(folder / "big.sgf", "(;GM[1];B[aa](;W[bb];B[cc])(;W[dd]))"));
    limitBox.setEditable(true);
    // The spaces around the limit are trimmed, and the cleaned value is listed in the box.
    limitBox.setEditText(QStringLiteral(" 2 "));
    dialogs.openFiles = {path(folder / "big.sgf")};
    // Answers Yes when asked whether to open TopTree.
    dialogs.answers = {MessageAnswer::Yes};
    commands.runCommand(kSplitFile);
    EXPECT_EQ(limitBox.itemText(0), QStringLiteral("2"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), path(folder / "big" / "TopTree.sgf"));
    EXPECT_TRUE(fs::exists(folder / "big" / "Node_1.sgf"));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.front(), "Editor: 是否開啟切割後TopTree?");

    // The current node's sub-tree file opens in a new instance of the program;
    // the SUBTREE property sits on the last node of the variation.
    document.goToNode(document.root()->down->down->down->down, true, true);
    commands.runCommand(kOpenSubtree);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched.front(), path(folder / "big" / "Node_1.sgf"));
}

TEST_F(SubtreeCommandsTest, NodesWithoutOrWithUnsafeSubtreesAreRefused)
{
    // After SGF unescaping, the SUBTREE value is ..\..\x.sgf, a path that leaves the record's
    // folder.
    ASSERT_TRUE(writeFileAtomically(folder / "game.sgf", "(;GM[1];B[aa]SUBTREE[..\\\\..\\\\x.sgf];W[bb])"));
    ASSERT_TRUE(document.openDocument(folder / "game.sgf"));
    document.goToNode(document.root()->down->down, true, true);
    // W[bb] has no SUBTREE property, which gives the first message.
    commands.runCommand(kOpenSubtree);
    document.goToNode(document.root()->down, true, true);
    // B[aa] names a path outside the folder, so nothing is launched.
    commands.runCommand(kOpenSubtree);
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[0], "Error: Current node does not have sub tree");
    EXPECT_NE(dialogs.questions[1].find("does not name a file beside this record"), std::string::npos);
}
