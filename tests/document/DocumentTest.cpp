/*
 * Exercises GoEditorDoc as a whole through a FakeDocumentHost. The host records status-bar panes,
 * the title, update hints, timer seconds and the questions shown, and answers those questions from
 * a queued list. Each test writes an SGF record into a temporary folder and opens it. It then
 * drives the document through executeCommand or its direct methods, and checks the current node,
 * what the host recorded and the bytes on disk. The tests cover opening and read-only mode,
 * navigation over forks, saving and the prompts before a modified record is replaced, partial
 * reads, collections of several games, backups, node deletion and board transformations.
 */
#include "base/FileIo.h"
#include "document/CommandIds.h"
#include "document/DocumentNavigation.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "support/FakeDocumentHost.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace CommandId;

namespace {

// Move numbers as shown by a node: "root", "3" for a move, "h" for a head.
std::string describe(const BaseNode* node)
{
    // The root is checked first, then variation heads, since neither carries a stone.
    if (node->isRoot())
        return "root";
    if (node->isBranch())
        return "head";
    // Any node that is neither root nor head is taken to be a MoveNode.
    const auto* move = static_cast<const MoveNode*>(node);
    // Two single-digit coordinates follow the colour letter; in kForks the SGF point "dd" is x=3,
    // y=3, so a white move there reads "W33".
    return std::string(move->color ? "W" : "B") + std::to_string(move->x) + std::to_string(move->y);
}

class DocumentTest : public ::testing::Test {
protected:
    // Attaching the host before each test means every status text, hint and question is recorded.
    // TearDown detaches it so the document keeps no pointer to it once the test is over.
    void SetUp() override { document.setHost(&host); }
    void TearDown() override { document.setHost(nullptr); }
    fs::path write(const std::string& name, const std::string& text)
    {
        fs::path path = folder / name;
        EXPECT_TRUE(writeFileAtomically(path, text));
        return path;
    }
    // Fails the test if executeCommand reports that the command did not run, and returns the node
    // made current, in describe's notation.
    std::string run(int command)
    {
        EXPECT_TRUE(document.executeCommand(command)) << command;
        return describe(document.current());
    }

    TempFolder temp;
    // This binds to temp's path, so temp must stay declared before it and be constructed first.
    const fs::path& folder = temp.path();
    GoSgfParser parser;
    GoSgfSerializer serializer;
    FakeDocumentHost host;
    // Built from parser and serializer, which are declared above it so they already exist when it
    // is constructed.
    GoEditorDoc document {parser, serializer};
};

// Main line B00 W11 B22, then a fork: (W33 B44) (W55 (B66) (B77)).
const std::string kForks = "(;GM[1];B[aa];W[bb];B[cc](;W[dd];B[ee])(;W[ff](;B[gg])(;B[hh])))";

} // namespace

TEST_F(DocumentTest, OpeningStartsBeforeTheFirstForkInReadOnlyMode)
{
    fs::path path = write("forks.sgf", kForks);
    ASSERT_TRUE(document.openDocument(path));
    // The record opens at the last move before the first fork, B22 from "cc", not at the root.
    EXPECT_EQ(describe(document.current()), "B22");
    EXPECT_EQ(host.pane(StatusBar::Basic, 2), "Mode: Read Only");
    EXPECT_EQ(host.pane(StatusBar::Basic, 3), "Branch#: 1/1");
    EXPECT_EQ(host.pane(StatusBar::Basic, 4), "Node#: 6");
    EXPECT_EQ(host.pane(StatusBar::Basic, 5), "Move#: 3");
    EXPECT_EQ(host.pane(StatusBar::Basic, 6), "Hotkey#: None");
    EXPECT_EQ(host.title, "forks.sgf");
    // Only the last four hints are compared, in the order the host received them, so any earlier
    // hints do not matter.
    const std::vector<int> kinds = host.hintKinds();
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(std::vector<int>(kinds.end() - 4, kinds.end()),
        (std::vector<int> {kUpdateFileOpening, kUpdateDocumentOpened, kUpdateAll, kUpdateTreeChanged}));

    // newDocument drops the record and starts an empty one at the root, in edit mode, titled
    // Untitled.
    EXPECT_TRUE(document.newDocument());
    EXPECT_EQ(document.current(), document.root());
    EXPECT_EQ(host.pane(StatusBar::Basic, 2), "Mode: Edit");
    EXPECT_EQ(host.title, "Untitled");
}

TEST_F(DocumentTest, NavigationCommandsAndTheirEnableStates)
{
    ASSERT_TRUE(document.openDocument(write("forks.sgf", kForks)));
    // From B22 the next piece is the first variation of the fork, W33, and the branch pane counts
    // it as 1 of 2.
    EXPECT_EQ(run(kNextPiece), "W33");
    EXPECT_EQ(host.pane(StatusBar::Basic, 3), "Branch#: 1/2");
    EXPECT_EQ(run(kRightSibling), "W55");
    EXPECT_EQ(host.pane(StatusBar::Basic, 3), "Branch#: 2/2");
    EXPECT_FALSE(document.commandState(kRightSibling).enabled);
    EXPECT_TRUE(document.commandState(kLeftSibling).enabled);
    EXPECT_EQ(run(kMoveDown), "B66"); // into the first variation of the fork below, to its end
    // At the end of a line both kLastMove and kNextPiece are disabled.
    EXPECT_FALSE(document.commandState(kLastMove).enabled);
    EXPECT_FALSE(document.commandState(kNextPiece).enabled);
    EXPECT_EQ(run(kMoveUp), "W55");
    EXPECT_EQ(run(kLastMove), "B77"); // the rightmost variation at every fork
    EXPECT_EQ(run(kMoveUp), "W55");
    EXPECT_EQ(run(kMoveUp), "B22");
    EXPECT_EQ(run(kFirstMove), "B00");
    // kFirstMove from the first move goes on to the root, after which there is no previous piece.
    EXPECT_EQ(run(kFirstMove), "root");
    EXPECT_FALSE(document.commandState(kPreviousPiece).enabled);
    EXPECT_TRUE(document.commandState(kNextPiece).enabled);
    // The remembered line leads back through both forks.
    EXPECT_EQ(run(kNextMoveLastPiece), "B00");
    EXPECT_EQ(run(kMoveDown), "B22");
    EXPECT_EQ(run(kMoveDown), "W55");
    // B77 and not B66, because B77 was the variation visited last at this fork.
    EXPECT_EQ(run(kNextPiece), "B77");
    EXPECT_EQ(run(kPreviousPiece), "W55");
    // kPreviousMoveLastPiece from W55 goes back past the fork head to B22.
    EXPECT_EQ(run(kPreviousMoveLastPiece), "B22");
    EXPECT_EQ(run(kLargestChild), "W55"); // three moves against two
}

TEST_F(DocumentTest, SiblingsBySizeFollowTheBoundRules)
{
    // Variations of 5, 7 and 5 moves below the first move.
    const std::string text
        = "(;B[aa](;W[ba];B[ca];W[da];B[ea];W[fa])(;W[bb];B[cb];W[db];B[eb];W[fb];B[gb];W[hb])"
          "(;W[bc];B[cc];W[dc];B[ec];W[fc]))";
    ASSERT_TRUE(document.openDocument(write("sizes.sgf", text)));
    // W10 is the first variation below B[aa]: a white move at "ba", x=1, y=0.
    EXPECT_EQ(run(kNextPiece), "W10");
    // kLargerSibling skips the other five-move sibling and goes to the seven-move variation, W12.
    EXPECT_EQ(run(kLargerSibling), "W12");
    EXPECT_EQ(run(kFewerSibling), "W10"); // the same size, met after the current one scanning leftwards
    // kLargestChild from W10 goes down to its only child, B20.
    EXPECT_EQ(run(kLargestChild), "B20");
}

TEST_F(DocumentTest, SavingGivesBackTheSameBytesAndKeepsTheTitle)
{
    // The text is already in the form the serializer writes, CA[UTF-8] included, so saving must
    // give it back byte for byte, the unknown XX property too.
    const std::string canonical = "(;C[root]CA[UTF-8]GM[1]SZ[19];B[pd]C[first];W[dp](;B[qq])(;B[cc]XX[1]))";
    fs::path path = write("game.sgf", canonical);
    ASSERT_TRUE(document.openDocument(path));
    // Moving to another variation first shows that where the view stands does not change what is
    // written.
    run(kNextPiece);
    run(kRightSibling);
    document.setModified(true);
    // The title gains " *" while the document is modified, and loses it again after a successful
    // save.
    EXPECT_EQ(host.title, "game.sgf *");
    EXPECT_TRUE(document.commandState(kSave).enabled);
    ASSERT_TRUE(document.save());
    EXPECT_EQ(readWholeFile(path), canonical);
    EXPECT_EQ(host.title, "game.sgf");
    EXPECT_FALSE(document.commandState(kSave).enabled);
}

TEST_F(DocumentTest, ModifiedDocumentsAskBeforeTheyAreReplaced)
{
    fs::path first = write("first.sgf", "(;GM[1];B[aa])");
    fs::path second = write("second.sgf", "(;GM[1];B[bb])");
    ASSERT_TRUE(document.openDocument(first));
    document.setModified(true);
    // Cancel at the save question leaves the first record open, and openDocument returns false.
    host.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(document.openDocument(second));
    EXPECT_EQ(document.filePath(), first);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text, "Save changes to first.sgf?");

    // No discards the changes: the second record opens at its move B11, and the first file keeps
    // its bytes.
    host.answers = {MessageAnswer::No};
    EXPECT_TRUE(document.openDocument(second));
    EXPECT_EQ(describe(document.current()), "B11");
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(readWholeFile(first), "(;GM[1];B[aa])");

    document.setModified(true);
    // Yes saves the second record before the empty one replaces it, and the save adds CA[UTF-8].
    host.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(document.newDocument());
    EXPECT_EQ(readWholeFile(second), "(;CA[UTF-8]GM[1];B[bb])");
}

TEST_F(DocumentTest, PartialReadsAreShownAndNotSavedOverTheFileSilently)
{
    // The variation is never closed, so only part of the record can be read.
    const std::string truncated = "(;GM[1];B[aa];W[bb](;B[cc]";
    fs::path path = write("cut.sgf", truncated);
    ASSERT_TRUE(document.openDocument(path));
    EXPECT_TRUE(document.partialRead());
    // Opening a partly read record asks one question about it.
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].text.find("Only part of cut.sgf"), std::string::npos);

    document.setModified(true);
    // Answering No to writing over a partly read file refuses the save and leaves the file as it
    // was.
    host.answers = {MessageAnswer::No};
    EXPECT_FALSE(document.save());
    EXPECT_EQ(readWholeFile(path), truncated);

    // setBackupInterval hands its seconds to the host's timer. A backup goes to a separate
    // cut_backup.sgf file, so even a partial read leaves the original untouched.
    document.setBackupInterval(60);
    EXPECT_EQ(host.timerSeconds, 60);
    document.backupTick();
    document.finishBackup();
    EXPECT_TRUE(fs::exists(folder / "cut_backup.sgf"));
    EXPECT_EQ(readWholeFile(path), truncated);

    // Yes lets the save overwrite the file with what was read, as the serializer writes it.
    host.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(document.save());
    EXPECT_NE(readWholeFile(path), truncated);
}

TEST_F(DocumentTest, PartialReadMessageIsAShortSummaryOfTheLog)
{
    // Seventy nodes with a property the reader does not know, ten others,
    // and a cut end.
    std::string text = "(;GM[1]";
    // Seventy identical QQ remarks collapse into one message line carrying a count.
    for (int i = 0; i < 70; ++i)
        text += ";B[aa]QQ[1]";
    // Ten distinct properties, ZA to ZJ: the summary names some of them, ZG among them, and then
    // ends with "... and", so the message stays under twenty lines.
    for (char c = 'A'; c < 'K'; ++c)
        text += std::string(";B[bb]Z") + c + "[1]";
    text += "(;B[cc]";
    ASSERT_TRUE(document.openDocument(write("long.sgf", text)));
    ASSERT_TRUE(document.partialRead());
    ASSERT_EQ(host.questions.size(), 1u);
    const std::string& shown = host.questions[0].text;
    EXPECT_NE(shown.find("Property 'QQ' not supported. (70 times)\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Property 'ZG' not supported.\n... and "), std::string::npos) << shown;
    EXPECT_LT(std::count(shown.begin(), shown.end(), '\n'), 20) << shown;
}

TEST_F(DocumentTest, AFolderIsRefusedWithAMessageAndAnEmptyRecord)
{
    // A folder with an .sgf name: opening fails with a message calling it a folder, and the
    // document is left empty with no file path.
    fs::create_directory(folder / "records.sgf");
    EXPECT_FALSE(document.openDocument(folder / "records.sgf"));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text,
        "The record could not be opened: " + (folder / "records.sgf").string() + " is a folder, not a file.");
    EXPECT_EQ(document.root()->down, nullptr);
    EXPECT_TRUE(document.filePath().empty());
}

TEST_F(DocumentTest, ACollectionShowsOneGameAndSavesItInItsPlace)
{
    // Three games with odd separators; old-style upper-case points in the
    // games not touched stay as they are.
    const std::string first = "(;GM[1]GN[one];B[AA]C[x])";
    const std::string third = "(;GM[1]GN[three];B[DD])C[old root comment]";
    // The games are separated by a blank line and by CRLF, and the file ends in a newline; the
    // save below must keep every separator.
    fs::path path = write("set.sgf", first + "\n\n(;GM[1]GN[two];B[bb];W[cc])\r\n" + third + "\n");
    ASSERT_TRUE(document.openDocument(path));
    // Opening a collection shows its first game, index 0.
    EXPECT_EQ(document.gameCount(), 3u);
    EXPECT_EQ(document.currentGame(), 0u);
    EXPECT_EQ(readTagValues(document.root(), "GN"), std::vector<std::string> {"one"});

    ASSERT_TRUE(document.selectGame(1));
    EXPECT_EQ(document.currentGame(), 1u);
    EXPECT_EQ(readTagValues(document.root(), "GN"), std::vector<std::string> {"two"});
    EXPECT_FALSE(document.partialRead());
    // Game two has no fork, so it opens at the end of its line, W22.
    EXPECT_EQ(describe(document.current()), "W22");

    document.current()->comment = "edited";
    document.setModified(true);
    // Only game two is rewritten in place. The other games, with their upper-case points and the
    // text after the third game, keep their exact bytes.
    ASSERT_TRUE(document.save());
    EXPECT_EQ(
        readWholeFile(path), first + "\n\n(;CA[UTF-8]GM[1]GN[two];B[bb];W[cc]C[edited])\r\n" + third + "\n");

    // Another game only after the question about the changes.
    document.setModified(true);
    host.answers = {MessageAnswer::Cancel};
    // Cancel at the question keeps game two selected.
    EXPECT_FALSE(document.selectGame(2));
    EXPECT_EQ(document.currentGame(), 1u);
    host.answers = {MessageAnswer::No};
    ASSERT_TRUE(document.selectGame(2));
    EXPECT_EQ(readTagValues(document.root(), "GN"), std::vector<std::string> {"three"});
    EXPECT_EQ(document.root()->comment, "old root comment");
    // Reload reads the file again (it once read an emptied file name) and
    // shows the same game.
    document.root()->comment = "changed";
    document.setModified(true);
    host.answers = {MessageAnswer::Yes};
    // Reload keeps the selected game, index 2, and shows the root comment as read from the file
    // again.
    EXPECT_TRUE(document.reload());
    EXPECT_EQ(document.currentGame(), 2u);
    EXPECT_EQ(document.root()->comment, "old root comment");
    // Games are indexed from 0 to gameCount()-1, so 3 is out of range here.
    EXPECT_FALSE(document.selectGame(3));

    // A file of one game is one game.
    ASSERT_TRUE(document.openDocument(write("one.sgf", "(;GM[1];B[aa])")));
    EXPECT_EQ(document.gameCount(), 1u);
    // With a single game, index 1 is already out of range.
    EXPECT_FALSE(document.selectGame(1));
}

TEST_F(DocumentTest, AGameOfACollectionReadInPartIsNotSavedSilently)
{
    // The stray '#' in game two makes that game a partial read, while game one reads in full.
    const std::string text = "(;GM[1];B[aa])\n(;GM[1];B[bb]#;W[cc])\n";
    fs::path path = write("set.sgf", text);
    ASSERT_TRUE(document.openDocument(path));
    // Questions asked while opening are cleared, so only those from selecting game two are
    // counted.
    host.questions.clear();
    ASSERT_TRUE(document.selectGame(1));
    EXPECT_TRUE(document.partialRead());
    ASSERT_EQ(host.questions.size(), 1u);
    // The message counts games from 1, so index 1 is called game 2.
    EXPECT_NE(host.questions[0].text.find("Only part of game 2 of set.sgf"), std::string::npos);
    document.setModified(true);
    host.answers = {MessageAnswer::No};
    EXPECT_FALSE(document.save());
    EXPECT_EQ(readWholeFile(path), text);
}

TEST_F(DocumentTest, BackupNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/games/a.sgf", "/games/a_backup.sgf"},
        {"/games/a.SGF", "/games/a_backup.SGF"},
        {"/games/a", "/games/a_backup"},
        {"/games.old/a.b.sgf", "/games.old/a.b_backup.sgf"},
    };
    // The suffix goes before the last extension of the file name only, keeping its case. Dots in
    // folder names are left alone, and a name with no extension just gets _backup.
    for (const auto& [file, backup] : cases)
        EXPECT_EQ(backupFileName(file), fs::path(backup)) << file;
}

TEST_F(DocumentTest, BackupWritesOnlyWhenSomethingChanged)
{
    fs::path path = write("game.sgf", "(;GM[1];B[aa])");
    ASSERT_TRUE(document.openDocument(path));
    // An unmodified document writes no backup.
    document.backupTick();
    document.finishBackup();
    EXPECT_FALSE(fs::exists(folder / "game_backup.sgf"));
    document.setModified(true);
    document.backupTick();
    document.finishBackup();
    // The backup holds the serialized record. The document stays modified and only the backup's
    // own dirty flag is cleared.
    EXPECT_EQ(readWholeFile(folder / "game_backup.sgf"), "(;CA[UTF-8]GM[1];B[aa])");
    EXPECT_TRUE(document.isModified());
    EXPECT_FALSE(document.isBackupDirty());
}

TEST_F(DocumentTest, ABackupThatCannotBeWrittenIsReportedAndTriedAgain)
{
    const fs::path gone = folder / "gone";
    fs::create_directories(gone);
    fs::path path = gone / "game.sgf";
    writeFileAtomically(path, "(;GM[1];B[aa])");
    ASSERT_TRUE(document.openDocument(path));
    // Removing the folder after opening makes the backup write fail.
    fs::remove_all(gone);
    document.setModified(true);
    document.backupTick();
    document.finishBackup();
    // The failure is shown once, as a save error.
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text.rfind("The record could not be saved: ", 0), 0u) << host.questions[0].text;
    EXPECT_TRUE(document.isBackupDirty()) << "the next tick tries again";

    // Once the folder is back, the next tick writes the backup and asks nothing further.
    fs::create_directories(gone);
    document.backupTick();
    document.finishBackup();
    EXPECT_EQ(readWholeFile(gone / "game_backup.sgf"), "(;CA[UTF-8]GM[1];B[aa])");
    EXPECT_EQ(host.questions.size(), 1u);
}

TEST_F(DocumentTest, DeletedNodesLeaveNoDanglingReferences)
{
    ASSERT_TRUE(document.openDocument(write("forks.sgf", kForks)));
    run(kMoveDown);
    run(kRightSibling);
    run(kLastMove);
    // Mark slot 3 is set on a move two levels below W55, so deleting W55 with everything under it
    // takes the marked node too; the mark and the remembered move path must drop it.
    document.setMark(3, document.current());
    BaseNode* fork = document.current()->up->up; // W55
    deleteNode(fork, true);
    EXPECT_EQ(document.mark(3), nullptr);
    for (MoveNode* move : document.navigation().movePath())
        EXPECT_NE(move, fork);
    // From the root, kLastMove can now only follow the remaining variation, to B44.
    document.goToNode(document.root(), true, true);
    EXPECT_EQ(run(kLastMove), "B44");
}

TEST_F(DocumentTest, ReadOnlyModeIsAToggle)
{
    ASSERT_TRUE(document.openDocument(write("forks.sgf", kForks)));
    // A file opened from disk starts read-only, and kEditMode flips the mode together with its
    // checked state.
    EXPECT_FALSE(document.editMode());
    EXPECT_FALSE(document.commandState(kEditMode).checked);
    run(kEditMode);
    EXPECT_TRUE(document.editMode());
    EXPECT_TRUE(document.commandState(kEditMode).checked);
    EXPECT_EQ(host.pane(StatusBar::Basic, 2), "Mode: Edit");
}

TEST_F(DocumentTest, TransformationCommandsChangeTheViewUntilApplied)
{
    ASSERT_TRUE(document.openDocument(write("t.sgf", "(;GM[1]SZ[19];B[ad];W[pd])")));
    // With no transformation Rotate0 is checked, and there is nothing to apply.
    EXPECT_TRUE(document.commandState(kRotate0).checked);
    EXPECT_FALSE(document.commandState(kApplyTransform).enabled);
    run(kRotate90);
    EXPECT_TRUE(document.commandState(kRotate90).checked);
    EXPECT_TRUE(document.commandState(kResetTransform).enabled);
    EXPECT_FALSE(document.commandState(kApplyTransform).enabled); // read-only mode
    run(kEditMode);
    // Applying writes the rotation into the move coordinates, marks the document modified and
    // resets the view, so point 0,3 maps to itself again.
    run(kApplyTransform);
    EXPECT_FALSE(document.commandState(kResetTransform).enabled);
    EXPECT_TRUE(document.isModified());
    // Before applying, this is B[ad] at x=0, y=3.
    const auto* first = static_cast<const MoveNode*>(document.root()->down);
    EXPECT_EQ(document.board().transformForward({0, 3}).x, 0); // reset
    EXPECT_NE(first->y, 3); // written into the tree
}
