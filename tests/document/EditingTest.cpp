/*
 * Tests the editing side of GoEditorDoc, using the same FakeDocumentHost fixture as the document
 * tests plus a lookup of nodes by SGF point. Each case writes a record, opens it in edit mode,
 * goes to a node, queues answers for any question and runs a command or an editor method. It then
 * compares the serialized tree, the questions asked, the current node, the tree links and the
 * modified flag. Further tests show that read-only mode and running-job marks block changes, and
 * that Save Subtree As asks for a name before it prunes. Others cover marks, stone placement and
 * legality, redraw hints under rotation, tree merging, and window edits that mark the document
 * modified with a single hint.
 */
#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "document/CommandIds.h"
#include "document/DocumentEditor.h"
#include "document/DocumentNavigation.h"
#include "document/GoEditorDoc.h"
#include "document/Preorder.h"
#include "document/TagEdit.h"
#include "document/TrunkMajorMergeTagAndComment.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "support/FakeDocumentHost.h"
#include "support/TempFolder.h"
#include "support/TreeDump.h"

#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace CommandId;

namespace {

// Collects everything written to the debug console into one string, so the mark test can compare
// the whole log; saveText does nothing.
class ConsoleCapture : public DebugOutput {
public:
    void write(const std::string& text) override { lines += text; }
    void saveText(const std::string&) override { }
    std::string lines;
};

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override { document.setHost(&host); }
    void TearDown() override { document.setHost(nullptr); }
    // Opens the record in edit mode.
    void open(const std::string& text)
    {
        const fs::path path = folder / "game.sgf";
        ASSERT_TRUE(writeFileAtomically(path, text));
        ASSERT_TRUE(document.openDocument(path));
        document.setEditMode(true);
        // Questions asked while opening are cleared, so each case sees only its own.
        host.questions.clear();
    }
    // The serializer adds CA[UTF-8], which is why every expected record carries it.
    std::string sgf() { return writeSgf(document.root(), serializer); }
    // "cc": the first move on that point in preorder; "^cc": the variation
    // head above it; "$": the end of the main line; "": the root.
    BaseNode* node(const std::string& where)
    {
        if (where.empty())
            return document.root();
        if (where == "$")
            return preorderLast(document.root());
        // Letters map to coordinates from 'a' = 0, so "cc" matches x=2, y=2. With a leading '^'
        // the point is read after it, and the match's parent is returned instead.
        const std::string point = where.substr(where.front() == '^' ? 1 : 0);
        for (BaseNode* n = document.root(); n; n = preorderNext(n)) {
            const auto* move = n->isMove() ? static_cast<const MoveNode*>(n) : nullptr;
            // Only moves with a stone are compared, so passes never match.
            if (move && move->hasStone && move->x == point[0] - 'a' && move->y == point[1] - 'a')
                return where.front() == '^' ? n->up : n;
        }
        // A miss fails the test but still returns the root, so callers never get null.
        ADD_FAILURE() << "no node at " << where;
        return document.root();
    }
    void goTo(const std::string& where) { document.goToNode(node(where), true, true); }
    std::vector<std::string> questionTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& question : host.questions)
            texts.push_back(question.text);
        return texts;
    }

    TempFolder temp;
    const fs::path& folder = temp.path();
    GoSgfParser parser;
    GoSgfSerializer serializer;
    FakeDocumentHost host;
    GoEditorDoc document {parser, serializer};
};

} // namespace

TEST_F(EditingTest, CommandsRewriteTheTree)
{
    struct Case {
        const char* name;
        const char* before;
        const char* at;
        int command;
        std::vector<MessageAnswer> answers;
        std::vector<std::string> questions;
        const char* after;
        const char* current;
    };
    const std::string three = "(;CA[UTF-8]GM[1];B[aa];W[bb];B[cc])";
    const std::string forks = "(;CA[UTF-8]GM[1];B[aa](;W[bb](;B[cc])(;B[dd])(;B[ee]))(;W[ff]))";
    // For example, deleting the leaf cc leaves bb current. Deleting dd, one of only two
    // variations, folds the fork into a single line and leaves aa current. Pruning at dd keeps
    // just aa, bb and dd.
    const Case cases[] = {
        {"a leaf goes without a question", three.c_str(), "cc", kDeletePiece, {}, {},
            "(;CA[UTF-8]GM[1];B[aa];W[bb])", "bb"},
        {"a move with moves below asks", three.c_str(), "bb", kDeletePiece, {MessageAnswer::Yes},
            {"Do you want to delete sequence from this move?"}, "(;CA[UTF-8]GM[1];B[aa])", "aa"},
        {"No keeps the tree", three.c_str(), "bb", kDeletePiece, {MessageAnswer::No},
            {"Do you want to delete sequence from this move?"}, "(;CA[UTF-8]GM[1];B[aa];W[bb];B[cc])", "bb"},
        {"one of two variations collapses the fork", "(;CA[UTF-8]GM[1];B[aa](;W[bb];B[cc])(;W[dd]))", "dd",
            kDeletePiece, {}, {}, "(;CA[UTF-8]GM[1];B[aa];W[bb];B[cc])", "aa"},
        {"a variation head asks about the branch", "(;CA[UTF-8]GM[1];B[aa](;W[bb])(;W[cc])(;W[dd]))", "^cc",
            kDeletePiece, {MessageAnswer::Yes}, {"Do you want to delete this branch?"},
            "(;CA[UTF-8]GM[1];B[aa](;W[bb])(;W[dd]))", "aa"},
        {"all pieces of a move are the nodes of its move number", "(;CA[UTF-8]GM[1];B[aa];B[bb];B[cc])", "cc",
            kDeleteMove, {}, {}, "(;CA[UTF-8]GM[1];B[aa];B[bb])", "bb"},
        {"a deleted piece's comment joins the piece before it",
            "(;CA[UTF-8]GM[1];B[aa];W[bb]C[w];MA[cc]C[mark])", "$", kDeletePiece, {}, {},
            "(;CA[UTF-8]GM[1];B[aa];W[bb]C[w\nmark])", "bb"},
        {"insert a variation head", "(;CA[UTF-8]GM[1];B[aa];W[bb])", "aa", kInsertBranch, {}, {},
            "(;CA[UTF-8]GM[1];B[aa](;W[bb]))", "bb"},
        {"remove a variation head, keeping its comment", "(;CA[UTF-8]GM[1];B[aa](;W[bb];B[cc])C[head])",
            "^bb", kRemoveBranch, {}, {}, "(;CA[UTF-8]GM[1];B[aa];W[bb]C[head];B[cc])", "aa"},
        {"prune to the current line", forks.c_str(), "dd", kPrune, {}, {},
            "(;CA[UTF-8]GM[1];B[aa];W[bb];B[dd])", "dd"},
        {"prune from a variation head", forks.c_str(), "^ee", kPrune, {}, {},
            "(;CA[UTF-8]GM[1];B[aa];W[bb];B[ee])", "ee"},
        {"delete all comments", "(;CA[UTF-8]GM[1];B[aa]C[a](;W[bb]C[b])C[h](;W[cc]))C[root]", "bb",
            kDeleteAllComments, {MessageAnswer::Yes}, {"Are you sure to delete all nodes' comment?"},
            "(;CA[UTF-8]GM[1];B[aa](;W[bb])(;W[cc]))", "bb"},
        {"delete all tags", "(;CA[UTF-8]GM[1]SZ[9];B[aa]XX[1];W[bb]YY[2][3])", "bb", kDeleteAllTags,
            {MessageAnswer::Yes}, {"Are you sure to delete all nodes' tags?"},
            "(;CA[UTF-8]GM[1];B[aa];W[bb])", "bb"},
        {"No keeps the tags", "(;CA[UTF-8]GM[1]SZ[9];B[aa]XX[1])", "aa", kDeleteAllTags, {MessageAnswer::No},
            {"Are you sure to delete all nodes' tags?"}, "(;CA[UTF-8]GM[1]SZ[9];B[aa]XX[1])", "aa"},
    };
    // Each case reopens its record from file, so no tree state carries over; the queued answers
    // are replaced before the command runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.before);
        const std::string before = sgf();
        goTo(c.at);
        host.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_TRUE(document.executeCommand(c.command));
        EXPECT_EQ(sgf(), c.after);
        EXPECT_EQ(questionTexts(), c.questions);
        EXPECT_EQ(document.current(), node(c.current));
        EXPECT_EQ(checkTreeLinks(document.root()), "");
        // A case whose expected record equals the opened one, such as answering No, must leave the
        // document unmodified.
        EXPECT_EQ(document.isModified(), before != c.after);
        // Cleared so that the next open does not ask whether to save.
        document.setModified(false);
    }
}

TEST_F(EditingTest, ReadOnlyModeChangesNothing)
{
    const std::string text = "(;CA[UTF-8]GM[1]SZ[9];B[aa]C[x](;W[bb];B[cc])(;W[dd]))";
    open(text);
    goTo("bb");
    // Edit mode is switched off after moving, so the calls below reach the editor directly and
    // must each refuse.
    document.setEditMode(false);
    const std::string before = sgf();
    for (int command : {kDeletePiece, kDeleteMove, kInsertBranch, kRemoveBranch, kPrune, kSaveSubtreeAs,
             kDeleteAllComments, kDeleteAllTags, kApplyTransform})
        EXPECT_FALSE(document.commandState(command).enabled) << command;
    for (int command : {kNextPiece, kPreviousPiece, kFirstMove, kSearchAllKeywords, kSetMark0, kGoToMark0})
        EXPECT_TRUE(document.commandState(command).enabled) << command;
    // Answers are queued in case anything asks, but the test expects no question at all.
    host.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes};
    document.editor().deleteMoves(document.current(), true, true);
    document.editor().pruneToCurrentLine();
    document.editor().deleteAllComments();
    document.editor().deleteAllTags();
    // Placing a stone and applying a rotation to the tree must not change the record either.
    document.placeStone(false, 0, 5, 5);
    document.board().setRotation(1);
    document.applyTransformToTree(document.root());

    const TreeRoot imported = createRoot();
    ASSERT_TRUE(parser.parseSgf("(;GM[1];B[aa];W[ee])", imported.get()));
    TrunkMajorMergeTagAndComment policy;
    // The merge is refused outright in read-only mode, before any node is compared.
    EXPECT_EQ(document.mergeTree(imported.get(), document.root(), BaseComparator(), policy),
        DocumentEditor::kRefused);

    EXPECT_EQ(sgf(), before);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(document.isModified());
}

TEST_F(EditingTest, RunningJobsProtectTheNodesTheyRunOn)
{
    const std::string text = "(;CA[UTF-8]GM[1];B[aa](;W[bb];B[cc]C[x])(;W[dd])(;W[ee]))";
    open(text);
    // Marking cc as running a job refuses every change that would remove or alter it. That covers
    // deleting its ancestor bb, pruning to dd, clearing comments or tags, and saving the subtree
    // to a pruned file.
    setJobMark(node("cc"), true);
    const std::string before = sgf();

    goTo("bb");
    host.answers = {MessageAnswer::Yes};
    document.executeCommand(kDeletePiece);
    goTo("dd");
    document.executeCommand(kPrune);
    document.executeCommand(kDeleteAllComments);
    document.executeCommand(kDeleteAllTags);
    host.saveFile = folder / "pruned.sgf";
    document.executeCommand(kSaveSubtreeAs);
    EXPECT_EQ(sgf(), before);
    EXPECT_FALSE(fs::exists(folder / "pruned.sgf"));
    // Six questions in all. The delete is first asked about and then refused (index 1), and
    // clearing the comments is refused with the change text (index 3).
    ASSERT_EQ(host.questions.size(), 6u);
    EXPECT_EQ(host.questions[1].caption, "Illegal");
    EXPECT_EQ(host.questions[1].text, DocumentEditor::kRunningJobsDeleteText);
    EXPECT_EQ(host.questions[3].text, DocumentEditor::kRunningJobsChangeText);

    // Nodes away from the job can still go.
    goTo("ee");
    document.executeCommand(kDeletePiece);
    EXPECT_EQ(sgf(), "(;CA[UTF-8]GM[1];B[aa](;W[bb];B[cc]C[x])(;W[dd]))");
    // Once the mark is cleared the same delete goes through, and the fork folds into the single
    // line aa then dd.
    setJobMark(node("cc"), false);
    goTo("bb");
    host.answers = {MessageAnswer::Yes};
    document.executeCommand(kDeletePiece);
    EXPECT_EQ(sgf(), "(;CA[UTF-8]GM[1];B[aa];W[dd])");
}

TEST_F(EditingTest, SaveSubtreeAsAsksForTheNameBeforeItPrunes)
{
    open("(;CA[UTF-8]GM[1];B[aa](;W[bb])(;W[cc]))");
    goTo("cc");
    document.executeCommand(kSaveSubtreeAs);
    EXPECT_EQ(sgf(), "(;CA[UTF-8]GM[1];B[aa](;W[bb])(;W[cc]))"); // cancelled: nothing changes

    host.saveFile = folder / "line.sgf";
    document.executeCommand(kSaveSubtreeAs);
    // The chosen file holds the pruned line. The document now points at that file and is
    // unmodified, and game.sgf keeps its original bytes.
    EXPECT_EQ(readWholeFile(folder / "line.sgf"), "(;CA[UTF-8]GM[1];B[aa];W[cc])");
    EXPECT_EQ(document.filePath(), folder / "line.sgf");
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(readWholeFile(folder / "game.sgf"), "(;CA[UTF-8]GM[1];B[aa](;W[bb])(;W[cc]))");
}

TEST_F(EditingTest, MarksKeepNodesForQuickReturn)
{
    ConsoleCapture console;
    // The capture takes the mark log lines, each ending in CRLF.
    debugConsole().attachOutput(&console);
    open("(;CA[UTF-8]GM[1];B[aa];W[bb];B[cc])");
    goTo("bb");
    // kSetMark0 + 3 puts mark slot 3 on the current node, and the hotkey pane shows it.
    document.executeCommand(kSetMark0 + 3);
    EXPECT_EQ(host.pane(StatusBar::Basic, 6), "Hotkey#: 3");
    goTo("cc");
    document.executeCommand(kGoToMark0 + 3);
    EXPECT_EQ(document.current(), node("bb"));
    // Setting the same slot again on the node that holds it cancels the mark, as the log shows.
    document.executeCommand(kSetMark0 + 3);
    EXPECT_EQ(host.pane(StatusBar::Basic, 6), "Hotkey#: None");
    document.executeCommand(kSetMark0 + 9);
    goTo("aa");
    host.answers = {MessageAnswer::Yes};
    document.executeCommand(kDeletePiece); // the marked node goes with it
    // Jumping to a slot whose node was deleted goes to the root and writes nothing to the log.
    document.executeCommand(kGoToMark0 + 9);
    EXPECT_EQ(document.current(), document.root());
    // Detached before console goes out of scope at the end of the test.
    debugConsole().detachOutput();
    EXPECT_EQ(console.lines, "Mark node 3\r\njumpToMarkedNode 3\r\nCancel markedNode 3\r\nMark node 9\r\n");
}

TEST_F(EditingTest, PlacingStones)
{
    document.newDocument();
    // On a 9x9 board the valid coordinates are 0 to 8, so x=9 is off the board.
    document.goBoard().setSize(9);
    document.placeStone(false, 0, 2, 2);
    document.placeStone(false, 0, 6, 6);
    document.placeStone(false, 0, 2, 2); // occupied
    document.placeStone(false, 0, 9, 3); // off the board
    // (-1, -1) is written as a pass, B[].
    document.placeStone(false, 0, -1, -1); // a pass
    EXPECT_EQ(sgf(), "(;CA[UTF-8]GM[1];B[cc];W[gg];B[])");
    // The pass is move number 3, while pathIndex counts from 0, giving 2.
    EXPECT_EQ(static_cast<const MoveNode*>(document.current())->moveNumber, 3);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.navigation().pathIndex(), 2);

    // A hint goes to the existing move instead of adding one, in any mode.
    goTo("cc");
    document.setEditMode(false);
    document.placeStone(false, 0, 6, 6);
    EXPECT_EQ(document.current(), node("gg"));
    EXPECT_EQ(sgf(), "(;CA[UTF-8]GM[1];B[cc];W[gg];B[])");
}

TEST_F(EditingTest, LegalityIsTestedForTheColourPlaced)
{
    // White stones on b1 and a2 close the corner a1: a black stone there is
    // a suicide, a white one fills White's own eye.
    open("(;CA[UTF-8]GM[1]SZ[9];B[ee];W[ba];B[ff];W[ab])");
    goTo("ab");
    document.placeStone(false, 0, 0, 0); // Black's turn
    // Passing true here still adds nothing to the record.
    document.placeStone(true, 0, 0, 0);
    EXPECT_EQ(document.current(), node("ab"));
    // With 1 as the second argument the stone is added as White, and W[aa] follows W[ab].
    document.placeStone(true, 1, 0, 0);
    EXPECT_EQ(sgf(), "(;CA[UTF-8]GM[1]SZ[9];B[ee];W[ba];B[ff];W[ab];W[aa])");
}

TEST_F(EditingTest, StepBackRedrawsThePointAsShown)
{
    open("(;CA[UTF-8]GM[1]SZ[9];B[ca];W[gg])");
    goTo("gg");
    // The view is rotated, so the tree point 6,6 ("gg") is drawn somewhere else on screen.
    document.board().setRotation(1);
    host.hints.clear();
    // Stepping back from gg takes that stone off the board. The first hint must redraw its point
    // where it is shown, not where it is in the tree.
    document.stepBack();
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.front().kind, kUpdatePoint);
    const BoardPoint shown = document.board().transformForward({6, 6});
    EXPECT_EQ(host.hints.front().first, shown.x);
    EXPECT_EQ(host.hints.front().second, shown.y);
    EXPECT_EQ(document.current(), node("ca"));
}

TEST_F(EditingTest, MergingAnImportedLine)
{
    open("(;GM[1];B[aa](;W[bb]C[old]XX[keep])(;W[dd]))");
    const TreeRoot importedTree = createRoot();
    BranchNode* imported = importedTree.get();
    // The imported line shares aa and bb with the document and adds cc below bb.
    ASSERT_TRUE(parser.parseSgf("(;GM[1];B[aa];W[bb]C[new]XX[other]YY[1];B[cc]C[c]ZZ[2])", imported));
    TrunkMajorMergeTagAndComment policy;
    const std::string merged
        = "(;CA[UTF-8]GM[1];B[aa](;W[bb]C[old\nnew]XX[keep]YY[1];B[cc]C[c]ZZ[2])(;W[dd]))";
    // In the first round comments are joined once with a newline, existing tag values win and new
    // tags are added. The second round finds every imported node already present.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(
            document.mergeTree(imported, document.root(), BaseComparator(), policy), TreeMerger::kMerged);
        EXPECT_EQ(sgf(), merged) << round; // merging again adds nothing
    }
    EXPECT_TRUE(document.isModified());

    // The line above the start must be the same.
    BaseNode* importedEnd = preorderLast(imported);
    EXPECT_EQ(
        document.mergeTree(importedEnd, node("dd"), BaseComparator(), policy), TreeMerger::kLinesDiffer);
    // Both nodes lie in the same tree, which gives kSameTree.
    EXPECT_EQ(document.mergeTree(node("dd"), node("bb"), BaseComparator(), policy), TreeMerger::kSameTree);
    // Neither refused merge changes the record.
    EXPECT_EQ(sgf(), merged);
}

TEST_F(EditingTest, WindowEditsMarkTheDocumentModifiedAndTellTheViewsOnce)
{
    open("(;GM[1];B[aa]C[old]XA[1];W[bb])");
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool changes;
        int kind;
        std::string record;
    };
    // Only edits that leave the record different count as changes. Setting the same comment again,
    // merely reading tags, or removing and re-adding the same value leaves the document unmodified
    // with no hint.
    const Case cases[] = {
        {"a new comment", [&] { document.editor().setComment(node("aa"), "new"); }, true, kUpdateNodeEdited,
            "(;CA[UTF-8]GM[1];B[aa]C[new]XA[1];W[bb])"},
        {"the same comment", [&] { document.editor().setComment(node("aa"), "old"); }, false, 0,
            "(;CA[UTF-8]GM[1];B[aa]C[old]XA[1];W[bb])"},
        {"a tag added",
            [&] {
                // TagEdit spans the tag changes in this lambda. When it goes out of scope the
                // cached tags must be committed, which the hasCachedTags check after each case
                // requires.
                TagEdit edit(document, node("bb"));
                addTagValue(node("bb"), "XB", "2");
            },
            true, kUpdateNodeEdited, "(;CA[UTF-8]GM[1];B[aa]C[old]XA[1];W[bb]XB[2])"},
        {"tags only read",
            [&] {
                TagEdit edit(document, node("aa"));
                EXPECT_TRUE(hasTag(node("aa"), "XA"));
                tagValues(node("aa"), "XA");
            },
            false, 0, "(;CA[UTF-8]GM[1];B[aa]C[old]XA[1];W[bb])"},
        {"a value removed and put back",
            [&] {
                TagEdit edit(document, node("aa"));
                removeTag(node("aa"), "XA");
                addTagValue(node("aa"), "XA", "1");
            },
            false, 0, "(;CA[UTF-8]GM[1];B[aa]C[old]XA[1];W[bb])"},
        {"the board size", [&] { document.setBoardSize(9); }, true, kUpdateAll,
            "(;CA[UTF-8]GM[1]SZ[9];B[aa]C[old]XA[1];W[bb])"},
    };
    for (const Case& c : cases) {
        open("(;GM[1];B[aa]C[old]XA[1];W[bb])");
        host.hints.clear();
        c.edit();
        EXPECT_EQ(document.isModified(), c.changes) << c.name;
        EXPECT_EQ(host.hints.size(), c.changes ? 1u : 0u) << c.name;
        // The kind is checked only when a hint came, so a missing hint fails once, on the count.
        if (c.changes && !host.hints.empty()) {
            EXPECT_EQ(host.hints.front().kind, c.kind) << c.name;
        }
        EXPECT_EQ(sgf(), c.record) << c.name;
        EXPECT_FALSE(hasCachedTags(node("aa")) || hasCachedTags(node("bb"))) << c.name << ": committed";
        document.setModified(false);
    }
    // Nothing reopens the record after the last case, so the board is still 9 wide.
    EXPECT_EQ(document.goBoard().getWidth(), 9);
}
